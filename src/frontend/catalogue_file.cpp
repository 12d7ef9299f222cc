#include "frontend/catalogue_file.hpp"

#include <istream>

#include "frontend/catalogue_reader.hpp"
#include "frontend/hashed_file.hpp"

namespace tbres::frontend {

namespace {

class FilePass final : public BodyPass {
public:
    explicit FilePass(const CatalogueSource& source)
        : file_(source.descriptor()), in_(&file_), reader_(in_, source.display_name()) {}

    bool next(CatalogueBody& body) override { return reader_.next(body); }
    std::uint64_t size() const override { return file_.size(); }
    std::string hash() const override { return file_.hash_text(); }

private:
    HashedFile file_;
    std::istream in_;
    CatalogueReader reader_;
};

}  // namespace

CatalogueFile::CatalogueFile(const std::string& name) : name_(name), source_(name) {}

std::unique_ptr<BodyPass> CatalogueFile::pass() const {
    return std::make_unique<FilePass>(source_);
}

}  // namespace tbres::frontend
