#include "frontend/listed_bodies.hpp"

namespace tbres::frontend {

namespace {

class ListPass final : public BodyPass {
public:
    explicit ListPass(const std::vector<catalogue::CatalogueBody>& bodies) : bodies_(bodies) {}

    bool next(catalogue::CatalogueBody& body) override {
        if (next_ == bodies_.size()) {
            return false;
        }
        body = bodies_[next_++];
        return true;
    }
    std::uint64_t size() const override { return 0; }
    std::string hash() const override { return {}; }

private:
    const std::vector<catalogue::CatalogueBody>& bodies_;
    std::size_t next_ = 0;
};

}  // namespace

ListedBodies::ListedBodies(std::string name, std::vector<catalogue::CatalogueBody> bodies)
    : name_(std::move(name)), bodies_(std::move(bodies)) {
    for (std::size_t j = 0; j < bodies_.size(); ++j) {
        catalogue::CatalogueBody& body = bodies_[j];
        body.line = j + 1;
        body.domain = catalogue::domain_of(body.a, body.e, body.inc, body.argper);
    }
}

std::unique_ptr<BodyPass> ListedBodies::pass() const { return std::make_unique<ListPass>(bodies_); }

}  // namespace tbres::frontend
