#pragma once

#include <string>

namespace tbres::e2e {

// The bytes of `text` compressed as one gzip member, as `gzip` writes it.
std::string gzipped(const std::string& text);

}  // namespace tbres::e2e
