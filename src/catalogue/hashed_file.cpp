/*
 * Serves a file to a stream in blocks, folding each block into the running hash before handing it
 * out. size_ is both the count so far and the next pread offset, so it moves only by what was
 * read.
 */
#include "catalogue/hashed_file.hpp"

#include <cerrno>
#include <system_error>
#include <unistd.h>

#include "catalogue/fnv1a.hpp"

namespace tbres::catalogue {

namespace {

constexpr std::size_t block_size = std::size_t{1} << 16;

}  // namespace

HashedFile::HashedFile(int fd) : fd_(fd), buffer_(block_size) {}

std::string HashedFile::hash_text() const { return catalogue::hash_text(hash_); }

HashedFile::int_type HashedFile::underflow() {
    ssize_t count = 0;
    do {
        count = ::pread(fd_, buffer_.data(), buffer_.size(), static_cast<off_t>(size_));
    } while (count < 0 && errno == EINTR);
    if (count < 0) {
        throw std::system_error(errno, std::generic_category(), "read");
    }
    if (count == 0) {
        return traits_type::eof();
    }
    // The hash goes byte by byte, so short reads give the same result as full blocks.
    hash_ = fnv1a(std::string_view(buffer_.data(), static_cast<std::size_t>(count)), hash_);
    size_ += static_cast<std::uint64_t>(count);
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return traits_type::to_int_type(buffer_[0]);
}

}  // namespace tbres::catalogue
