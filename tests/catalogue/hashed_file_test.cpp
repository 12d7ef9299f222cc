#include "catalogue/hashed_file.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace tbres::catalogue {
namespace {

std::string hash_of(const std::string& bytes) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("tbres-hashed-" + std::to_string(::getpid()) + "-" + std::to_string(bytes.size()));
    std::ofstream(path, std::ios::binary) << bytes;
    const int fd = ::open(path.c_str(), O_RDONLY);
    // Each pass reads from the first byte, whatever the descriptor's offset.
    ::lseek(fd, 1, SEEK_SET);
    std::string hash;
    for (int pass = 0; pass < 2; ++pass) {
        HashedFile file(fd);
        std::istream in(&file);
        const std::string read{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(file.size(), bytes.size());
        EXPECT_TRUE(hash.empty() || hash == file.hash_text());
        hash = file.hash_text();
    }
    ::close(fd);
    std::filesystem::remove(path);
    return hash;
}

// The published 64-bit FNV-1a values, and a file longer than one block.
TEST(HashedFile, HashesTheBytesReadAsFnv1a) {
    EXPECT_EQ(hash_of(""), "cbf29ce484222325");
    EXPECT_EQ(hash_of("a"), "af63dc4c8601ec8c");
    EXPECT_EQ(hash_of("foobar"), "85944171f73967e8");
    const std::string long_text(200000, 'x');
    EXPECT_NE(hash_of(long_text), hash_of(long_text.substr(1) + "y"));
}

}  // namespace
}  // namespace tbres::catalogue
