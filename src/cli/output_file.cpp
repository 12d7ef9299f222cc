#include "cli/output_file.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <utility>

#include "cli/usage_error.hpp"
#include "posix/posix_io.hpp"

namespace tbres::cli {

namespace {

bool is_regular_file(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// Where a write to the descriptor starts: its offset, or for a descriptor
// that appends, the end of the file.
off_t write_start(int fd, bool append) {
    if (append) {
        struct stat status {};
        return ::fstat(fd, &status) == 0 ? status.st_size : -1;
    }
    return ::lseek(fd, 0, SEEK_CUR);
}

}  // namespace

OutputFile::OutputFile()
    : regular_(is_regular_file(1)),
      append_((::fcntl(1, F_GETFL) & O_APPEND) != 0),
      name_("standard output") {}

OutputFile::OutputFile(const std::string& path, bool replace) : name_(path) {
    open_path(O_WRONLY, replace ? Existing::emptied : Existing::refused);
}

OutputFile::OutputFile(const std::string& path, Continue) : name_(path) {
    open_path(O_WRONLY | O_NONBLOCK, Existing::kept);
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(other.fd_),
      owned_(other.owned_),
      created_(other.created_),
      kept_(other.kept_),
      unwinding_at_open_(other.unwinding_at_open_),
      regular_(other.regular_),
      append_(other.append_),
      name_(std::move(other.name_)) {
    other.owned_ = false;
}

OutputFile::~OutputFile() {
    if (!owned_) {
        return;
    }
    // Removed while its lock is still held, so that no other run has it.
    if (created_ && !kept_ && std::uncaught_exceptions() > unwinding_at_open_) {
        static_cast<void>(::unlink(name_.c_str()));
    }
    ::close(fd_);
}

void OutputFile::open_path(int flags, Existing existing) {
    unwinding_at_open_ = std::uncaught_exceptions();
    created_ = open_locked(flags | O_CREAT | O_EXCL);
    if (created_) {
        return;
    }
    struct stat status {};
    const bool device = ::stat(name_.c_str(), &status) == 0 && !S_ISREG(status.st_mode) &&
                        !S_ISDIR(status.st_mode);
    if (existing == Existing::refused && !device) {
        throw OutputError("'" + name_ +
                          "' exists: choose another --output, or add --force to replace it");
    }
    open_locked(flags);
    // Emptied only once the lock is held: O_TRUNC would cut the file of a
    // run that is still writing it.
    if (existing == Existing::emptied && regular_ && ::ftruncate(fd_, 0) != 0) {
        const int error = errno;
        ::close(fd_);
        owned_ = false;
        fail(error);
    }
}

bool OutputFile::open_locked(int flags) {
    fd_ = ::open(name_.c_str(), flags | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        if (errno == EEXIST) {
            return false;
        }
        fail(errno);
    }
    // A device or a pipe holds no file for two runs to share: only a
    // regular file is locked.
    regular_ = is_regular_file(fd_);
    if (regular_ && ::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd_);
        if (error == EWOULDBLOCK) {
            throw OutputError("'" + name_ +
                              "' is being written by another run, which holds its lock: wait "
                              "for that run to end, or choose another --output");
        }
        fail(error);
    }
    owned_ = true;
    return true;
}

void OutputFile::continue_after(std::int64_t keep) {
    if (::ftruncate(fd_, keep) != 0 || ::lseek(fd_, keep, SEEK_SET) < 0) {
        fail(errno);
    }
}

void OutputFile::write(std::string_view text) {
    const off_t start = regular_ ? write_start(fd_, append_) : -1;
    const int error = write_all(fd_, text);
    if (error != 0) {
        if (start >= 0) {
            static_cast<void>(::ftruncate(fd_, start));
        }
        fail(error);
    }
}

void OutputFile::close() {
    if (!owned_) {
        return;
    }
    owned_ = false;
    if (::close(fd_) != 0) {
        fail(errno);
    }
}

void OutputFile::fail(int error_number) const {
    throw OutputError("cannot write '" + name_ + "': " + std::strerror(error_number));
}

}  // namespace tbres::cli
