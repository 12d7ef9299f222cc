#pragma once

#include <string>
#include <sys/types.h>

namespace tbres::frontend {

// The catalogue of a bodies run, open for its three passes: a regular file,
// or standard input given as "-", which is copied once into a temporary
// file (in $TMPDIR, else /tmp) that has no name, so that nothing is left
// behind however the run ends. Each pass reads through the one descriptor
// at its own offset, so a file replaced under its name during the run is
// not mixed with the one first read.
//
// Anything else is refused before it is read, with the reason, e.g.
//   "the catalogue 'cat.fifo' is a pipe, not a regular file: give a file,
//    or - for standard input"
// (a pipe would hang the second pass or give it nothing: it can be read only
// once).
class CatalogueSource {
public:
    // `name` as given. A refusal is InvalidInput; standard input that cannot
    // be copied (a full temporary directory) is ComputationError.
    explicit CatalogueSource(const std::string& name);
    CatalogueSource(const CatalogueSource&) = delete;
    CatalogueSource& operator=(const CatalogueSource&) = delete;
    ~CatalogueSource();

    // The descriptor each pass reads with pread.
    int descriptor() const { return fd_; }

    // The name in messages: the path as given, or "standard input".
    const std::string& display_name() const { return display_name_; }

    // Whether the file at `path` is this catalogue (the same device and
    // inode, whatever the path says).
    bool is_file(const std::string& path) const;

private:
    int fd_ = -1;
    std::string display_name_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

}  // namespace tbres::frontend
