/*
 * Keeps one descriptor open on a regular file for as long as the object lives. Standard input can
 * be read only once, so it is first copied whole into a temporary file, which can then be read
 * repeatedly like a named catalogue. Both routes end in the same check of the file's type, after
 * which its device and inode are recorded for is_file to compare with.
 */
#include "frontend/catalogue_source.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/errors.hpp"
#include "frontend/run_errors.hpp"
#include "posix/posix_io.hpp"

namespace tbres::frontend {

namespace {

constexpr std::size_t copy_block = std::size_t{1} << 16;

// What a file that is not a regular one is, in the words of a message.
const char* kind_of(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "not a file";
}

// Copies standard input into a new temporary file without a name, and
// returns its descriptor; -1 with errno set when that fails.
int copy_of_standard_input(std::string& failed_step) {
    std::error_code ignored;
    std::string pattern =
        (std::filesystem::temp_directory_path(ignored) / "tbres-catalogue-XXXXXX").string();
    // mkostemp writes the chosen name into pattern, which the unlink below relies on. The data
    // stays reachable through the descriptor and is freed once that is closed, even if the program
    // dies.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        failed_step = "create a temporary file for it in '" +
                      std::filesystem::path(pattern).parent_path().string() + "'";
        return -1;
    }
    ::unlink(pattern.c_str());
    std::vector<char> block(copy_block);
    for (;;) {
        const ssize_t count = ::read(0, block.data(), block.size());
        // A signal arrived before any data was read, so the read is simply repeated.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            failed_step = "read it";
            break;
        }
        // End of input. The descriptor's offset is left at the end of the copy, so a reader has to
        // start from byte 0 explicitly.
        if (count == 0) {
            return fd;
        }
        if (const int error = write_all(fd, std::string_view(block.data(),
                                                              static_cast<std::size_t>(count)));
            error != 0) {
            failed_step = "copy it into a temporary file";
            // write_all returns its error number, while the caller reads errno.
            errno = error;
            break;
        }
    }
    // close may overwrite errno, so the cause of the failure is saved across it.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
}

}  // namespace

CatalogueSource::CatalogueSource(const std::string& name)
    : display_name_(name == "-" ? "standard input" : name) {
    if (name == "-") {
        std::string failed_step;
        fd_ = copy_of_standard_input(failed_step);
        if (fd_ < 0) {
            throw ComputationError("the catalogue on standard input: cannot " + failed_step +
                                   ": " + std::strerror(errno));
        }
    } else {
        // Opened without waiting, so that a pipe with no writer is refused
        // rather than waited for.
        fd_ = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            throw InvalidInput("cannot read the catalogue '" + name + "': " +
                               std::strerror(errno));
        }
    }
    struct stat status {};
    ::fstat(fd_, &status);
    // The open descriptor is examined, not the path, so the answer concerns the very file that
    // will be read. The destructor does not run when a constructor throws, hence the explicit
    // close before the exception.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd_);
        throw InvalidInput("the catalogue '" + name + "' is " + kind_of(status.st_mode) +
                           ", not a regular file: give a file, or - for standard input");
    }
    device_ = status.st_dev;
    inode_ = status.st_ino;
}

CatalogueSource::~CatalogueSource() { ::close(fd_); }

// stat follows symbolic links, so a link to the catalogue, hard or symbolic, counts as the same
// file. A path that cannot be examined, such as an output not yet created, gives false.
bool CatalogueSource::is_file(const std::string& path) const {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && status.st_dev == device_ &&
           status.st_ino == inode_;
}

}  // namespace tbres::frontend
