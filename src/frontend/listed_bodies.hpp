#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/bodies_run.hpp"

namespace tbres::frontend {

// Bodies held in memory (the rows of a table a program already has), read
// as a catalogue: each body's line is its row, from 1, and its domain is
// found from its elements.
class ListedBodies final : public BodySource {
public:
    ListedBodies(std::string name, std::vector<catalogue::CatalogueBody> bodies);

    std::unique_ptr<BodyPass> pass() const override;
    std::string name() const override { return name_; }

private:
    std::string name_;
    std::vector<catalogue::CatalogueBody> bodies_;
};

}  // namespace tbres::frontend
