/*
 * Inflates gzip data as the reading stream asks for characters: underflow() refills the input
 * block from the compressed streambuf, runs inflate into the output block and exposes what it made
 * as the get area. The z_stream keeps its place in the input block from one call to the next, and
 * two flags tell a finished member from input that stops inside one.
 */
#include "catalogue/gunzip_buffer.hpp"

#include <stdexcept>

namespace tbres::catalogue {

namespace {

constexpr std::size_t block_size = std::size_t{1} << 16;
// zlib's window bits, plus 16: read a gzip header and trailer.
constexpr int gzip_window = 15 + 16;

}  // namespace

GunzipBuffer::GunzipBuffer(std::streambuf& compressed)
    : compressed_(compressed), in_(block_size), out_(block_size) {
    if (inflateInit2(&stream_, gzip_window) != Z_OK) {
        throw std::bad_alloc();
    }
}

GunzipBuffer::~GunzipBuffer() { inflateEnd(&stream_); }

bool GunzipBuffer::is_gzip(std::string_view first_bytes) {
    return first_bytes.size() >= 2 && first_bytes[0] == '\x1f' && first_bytes[1] == '\x8b';
}

void GunzipBuffer::fail(const std::string& what) {
    failure_ = what;
    throw std::runtime_error(what);
}

GunzipBuffer::int_type GunzipBuffer::underflow() {
    for (;;) {
        if (stream_.avail_in == 0 && !input_ended_) {
            const std::streamsize count =
                compressed_.sgetn(in_.data(), static_cast<std::streamsize>(in_.size()));
            stream_.next_in = reinterpret_cast<Bytef*>(in_.data());
            stream_.avail_in = static_cast<uInt>(count);
            input_ended_ = count == 0;
        }
        // Running dry is a proper end only after a finished member; an empty source fails too,
        // since member_ended_ starts false.
        if (stream_.avail_in == 0 && input_ended_) {
            if (!member_ended_) {
                fail("the gzip data ends before its end");
            }
            return traits_type::eof();
        }
        if (member_ended_) {
            // Another member follows.
            inflateReset(&stream_);
            member_ended_ = false;
        }
        stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
        stream_.avail_out = static_cast<uInt>(out_.size());
        const int status = inflate(&stream_, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
            member_ended_ = true;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
            fail(std::string("the gzip data is damaged (") +
                 (stream_.msg != nullptr ? stream_.msg : "error " + std::to_string(status)) + ")");
        }
        const std::size_t made = out_.size() - stream_.avail_out;
        // A call may use up input, such as a header, and make no output; there is then no
        // character to return yet.
        if (made > 0) {
            setg(out_.data(), out_.data(), out_.data() + made);
            return traits_type::to_int_type(out_[0]);
        }
    }
}

}  // namespace tbres::catalogue
