/*
 * Writes angle series as CSV lines, plain or through zlib depending on the path. The constructor
 * starts any compressor before it writes the header, add() builds all lines of a row as one text,
 * and both go through put(), which writes directly or deflates first. close() has to come last: it
 * finishes the gzip stream, while the destructor only frees the compressor's state.
 */
#include "cli/angles_file.hpp"

#include <stdexcept>
#include <vector>

#include "cli/csv_row_shape.hpp"
#include "core/value_text.hpp"

namespace tbres::cli {

namespace {

constexpr const char* header = "body,k0,k1,k2,t,sigma,a\n";

bool ends_in_gz(const std::string& path) {
    // Something must stand before the suffix: a path of just ".gz" is written plain.
    return path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
}

}  // namespace

AnglesFile::AnglesFile(const std::string& path, bool replace)
    : file_(path, replace), gzip_(ends_in_gz(path)) {
    if (gzip_) {
        stream_ = std::make_unique<z_stream>();
        // Window bits 15 + 16: a gzip wrapper, whose header zlib writes with
        // no name and time 0.
        if (deflateInit2(stream_.get(), Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8,
                         Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::runtime_error("the angles file's compression could not start");
        }
    }
    put(header, Z_NO_FLUSH);
}

AnglesFile::~AnglesFile() {
    if (stream_) {
        deflateEnd(stream_.get());
    }
}

void AnglesFile::put(const std::string& text, int flush) {
    if (!gzip_) {
        file_.write(text);
        return;
    }
    stream_->next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream_->avail_in = static_cast<uInt>(text.size());
    std::vector<char> out(1 << 16);
    // A full output block may mean that more is pending, so deflate runs again until it leaves
    // room.
    do {
        stream_->next_out = reinterpret_cast<Bytef*>(out.data());
        stream_->avail_out = static_cast<uInt>(out.size());
        deflate(stream_.get(), flush);
        // deflate may hold input back, so this piece can be empty until more text or Z_FINISH
        // comes.
        file_.write(std::string_view(out.data(), out.size() - stream_->avail_out));
    } while (stream_->avail_out == 0);
}

void AnglesFile::add(const frontend::ResultRow& row) {
    const frontend::AngleSeries& s = *row.body_angles;
    const Resonance& r = row.input.resonance;
    const std::string start = csv_text_field(row.body->name) + "," + std::to_string(r.k0) + "," +
                              std::to_string(r.k1) + "," + std::to_string(r.k2) + ",";
    std::string text;
    // The length of t sets the number of lines; sigma and a must be at least as long.
    for (std::size_t j = 0; j < s.t.size(); ++j) {
        text += start + shortest_text(s.t[j]) + "," + shortest_text(s.sigma[j]) + "," +
                shortest_text(s.a[j]) + "\n";
    }
    put(text, Z_NO_FLUSH);
}

void AnglesFile::close() {
    if (gzip_) {
        put("", Z_FINISH);
    }
    file_.close();
}

}  // namespace tbres::cli
