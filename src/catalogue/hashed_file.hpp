#pragma once

#include <cstdint>
#include <streambuf>
#include <string>
#include <sys/types.h>
#include <vector>

#include "catalogue/fnv1a.hpp"

namespace tbres::catalogue {

// A file read as a stream whose bytes are counted and hashed as they go by,
// so that the pass that checks a catalogue also says which catalogue it was:
// a results file names it by size and hash, and a continued run can tell a
// changed catalogue from the same one.
//
// The hash is 64-bit FNV-1a (fnv1a.hpp), written as 16 lowercase hex
// digits.
class HashedFile final : public std::streambuf {
public:
    // Reads the file open on `fd` from its first byte, at an offset of its
    // own (pread), so that several passes may read one descriptor, which
    // the caller keeps open.
    explicit HashedFile(int fd);
    HashedFile(const HashedFile&) = delete;
    HashedFile& operator=(const HashedFile&) = delete;
    ~HashedFile() override = default;

    // What has been read so far (the whole file once the stream has ended).
    std::uint64_t size() const noexcept { return size_; }
    std::string hash_text() const;

protected:
    // A read error is thrown, so the stream reading the file sets its bad
    // bit instead of taking the error for the end of the file.
    int_type underflow() override;

private:
    int fd_;
    std::vector<char> buffer_;
    std::uint64_t size_ = 0;
    std::uint64_t hash_ = fnv1a_basis;
};

}  // namespace tbres::catalogue
