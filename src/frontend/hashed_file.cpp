#include "frontend/hashed_file.hpp"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace tbres::frontend {

namespace {

constexpr std::size_t block_size = std::size_t{1} << 16;
constexpr std::uint64_t fnv_prime = 1099511628211ULL;

}  // namespace

HashedFile::HashedFile(int fd) : fd_(fd), buffer_(block_size) {}

std::string HashedFile::hash_text() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash_));
    return text;
}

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
    for (ssize_t i = 0; i < count; ++i) {
        hash_ = (hash_ ^ static_cast<unsigned char>(buffer_[static_cast<std::size_t>(i)])) *
                fnv_prime;
    }
    size_ += static_cast<std::uint64_t>(count);
    setg(buffer_.data(), buffer_.data(), buffer_.data() + count);
    return traits_type::to_int_type(buffer_[0]);
}

}  // namespace tbres::frontend
