#pragma once

#include <memory>
#include <string>

#include "frontend/bodies_run.hpp"
#include "frontend/catalogue_source.hpp"

namespace tbres::frontend {

// The bodies of a catalogue file (catalogue_reader.hpp), each pass reading
// it from its first byte, sized and hashed as it goes. `name` is the file's
// path, or - for standard input (catalogue_source.hpp). A line that cannot
// be read is CatalogueError, "FILE:LINE: what is wrong".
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
};

}  // namespace tbres::frontend
