#include "frontend/catalogue_file.hpp"

#include <unistd.h>

#include <istream>
#include <optional>

#include "catalogue/catalogue_error.hpp"
#include "catalogue/catalogue_reader.hpp"
#include "catalogue/gunzip_buffer.hpp"
#include "catalogue/hashed_file.hpp"

namespace tbres::frontend {

namespace {

// Whether the file open on `fd` starts as gzip's files do.
bool starts_as_gzip(int fd) {
    char first[2] = {};
    return ::pread(fd, first, sizeof first, 0) == static_cast<ssize_t>(sizeof first) &&
           catalogue::GunzipBuffer::is_gzip(std::string_view(first, sizeof first));
}

// One pass: the file's bytes, sized and hashed as they are read, through
// gzip when compressed, read as a catalogue.
class FilePass final : public BodyPass {
public:
    FilePass(const CatalogueSource& source, bool gzip)
        : file_(source.descriptor()),
          gunzip_(gzip ? std::optional<catalogue::GunzipBuffer>(std::in_place, file_) : std::nullopt),
          in_(gunzip_ ? static_cast<std::streambuf*>(&*gunzip_) : &file_),
          reader_(read_through(source.display_name())) {}

    bool next(catalogue::CatalogueBody& body) override {
        try {
            return reader_->next(body);
        } catch (const catalogue::CatalogueError& error) {
            throw with_reason(error);
        }
    }
    std::uint64_t size() const override { return file_.size(); }
    std::string hash() const override { return file_.hash_text(); }

private:
    std::optional<catalogue::CatalogueReader> read_through(const std::string& name) {
        try {
            return std::optional<catalogue::CatalogueReader>(std::in_place, in_, name);
        } catch (const catalogue::CatalogueError& error) {
            throw with_reason(error);
        }
    }

    // A read error of compressed data says what was wrong with it.
    catalogue::CatalogueError with_reason(const catalogue::CatalogueError& error) const {
        if (gunzip_ && gunzip_->failure()) {
            return catalogue::CatalogueError(error.file(), error.line(), *gunzip_->failure());
        }
        return error;
    }

    catalogue::HashedFile file_;
    std::optional<catalogue::GunzipBuffer> gunzip_;
    std::istream in_;
    std::optional<catalogue::CatalogueReader> reader_;
};

}  // namespace

CatalogueFile::CatalogueFile(const std::string& name)
    : name_(name), source_(name), gzip_(starts_as_gzip(source_.descriptor())) {}

std::unique_ptr<BodyPass> CatalogueFile::pass() const {
    return std::make_unique<FilePass>(source_, gzip_);
}

}  // namespace tbres::frontend
