#pragma once

#include <memory>
#include <string>

#include "frontend/bodies_run.hpp"
#include "frontend/catalogue_source.hpp"

namespace tbres::frontend {

// The bodies of a catalogue file (catalogue_reader.hpp), each pass reading
// it from its first byte, sized and hashed as it goes; a file compressed
// with gzip (found from its first bytes) is read through it, and its size
// and hash are the compressed file's. `name` is the file's path, or - for
// standard input (catalogue_source.hpp). A line that cannot be read is
// CatalogueError, "FILE:LINE: what is wrong", e.g.
//   "cat.csv.gz:812: the gzip data is damaged (invalid block type)".
class CatalogueFile final : public BodySource {
public:
    explicit CatalogueFile(const std::string& name);

    std::unique_ptr<BodyPass> pass() const override;
    std::string name() const override { return name_; }

    // Whether the file at `path` is this catalogue, by whatever name.
    bool is_file(const std::string& path) const { return source_.is_file(path); }

private:
    std::string name_;
    CatalogueSource source_;
    bool gzip_;
};

}  // namespace tbres::frontend
