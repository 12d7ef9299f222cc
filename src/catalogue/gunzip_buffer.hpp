#pragma once

#include <zlib.h>

#include <optional>
#include <streambuf>
#include <string>
#include <vector>

namespace tbres::catalogue {

// The bytes a gzip file holds, read from the stream of its compressed bytes
// a block at a time in constant memory. Members one after another (what
// `cat a.gz b.gz` makes) are read as one text, as gzip reads them. Damaged
// or cut-off data is thrown, so the stream reading the text sets its bad
// bit; failure() then says what was wrong, e.g. "the gzip data is damaged
// (invalid block type)" or "the gzip data ends before its end".
class GunzipBuffer final : public std::streambuf {
public:
    // `compressed` must outlive the buffer.
    explicit GunzipBuffer(std::streambuf& compressed);
    GunzipBuffer(const GunzipBuffer&) = delete;
    GunzipBuffer& operator=(const GunzipBuffer&) = delete;
    ~GunzipBuffer() override;

    // Whether the first bytes a stream would give are gzip's ("\x1f\x8b").
    static bool is_gzip(std::string_view first_bytes);

    const std::optional<std::string>& failure() const { return failure_; }

protected:
    int_type underflow() override;

private:
    [[noreturn]] void fail(const std::string& what);

    std::streambuf& compressed_;
    z_stream stream_{};
    std::vector<char> in_;
    std::vector<char> out_;
    bool member_ended_ = false;  // the last member read ended where it should
    bool input_ended_ = false;
    std::optional<std::string> failure_;
};

}  // namespace tbres::catalogue
