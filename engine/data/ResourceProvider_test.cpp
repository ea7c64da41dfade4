/*
 * Runs the directory provider against real files in a temporary folder, and the memory provider
 * against its map. The fixture puts one file under the root and another beside it, so a read that
 * escaped the root would find real contents instead of failing for lack of a file.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Exception.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/data/MemoryResourceProvider.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {
namespace {

namespace fs = std::filesystem;

class DirectoryResourceProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tovu-resources-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs a writable buffer. The
        // assertion leaves SetUp on failure, before dir is set.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "root" / "Configs");
        Write(dir / "root" / "Configs" / "A.json", "{\"a\": 1}");
        Write(dir / "outside.json", "secret");
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the teardown.
        fs::remove_all(dir, ec);
    }
    static void Write(const fs::path& file, const std::string& bytes) {
        // Binary mode keeps line endings untouched, and the stream closes on return, so the file
        // is complete before a test reads it.
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    fs::path dir;
};

TEST_F(DirectoryResourceProviderTest, ReadsFilesUnderTheRootOnly) {
    DirectoryResourceProvider provider(dir / "root");
    EXPECT_EQ(provider.Read("Configs/A.json"), "{\"a\": 1}");
    EXPECT_TRUE(provider.Exists("Configs/A.json"));
    EXPECT_FALSE(provider.Read("Configs/B.json").has_value());
    EXPECT_FALSE(provider.Read("Configs").has_value());  // a folder is not a file

    // Created after the lookups above, so the two errors counted belong to the two paths that
    // point outside the root.
    RecordingConsoleSink log;
    EXPECT_FALSE(provider.Read("../outside.json").has_value());
    EXPECT_FALSE(provider.Read((dir / "outside.json").string()).has_value());
    EXPECT_EQ(log.Texts(LogType::Error).size(), 2u);
}

TEST_F(DirectoryResourceProviderTest, ReadsAFileWholeByteForByte) {
    std::string large(300000, '\0');
    for (std::size_t i = 0; i < large.size(); ++i) {
        // 7 and 256 share no factor, so the pattern passes through all 256 byte values, zeros and
        // line endings included.
        large[i] = static_cast<char>(i * 7 % 256);
    }
    const std::vector<std::string> contents{"", std::string("\x89PNG\r\n\x1a\n\0\0\r\n", 12), large};
    DirectoryResourceProvider provider(dir / "root");
    for (std::size_t i = 0; i < contents.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string name = "File" + std::to_string(i) + ".bin";
        Write(dir / "root" / name, contents[i]);
        EXPECT_EQ(provider.Read(name), contents[i]);
    }
}

TEST(MemoryResourceProviderTest, HoldsFilesAndRefusesInvalidPaths) {
    MemoryResourceProvider provider;
    provider.Add("a/b.json", "x");
    EXPECT_EQ(provider.Read("a/b.json"), "x");
    EXPECT_FALSE(provider.Read("a/c.json").has_value());
    EXPECT_THROW(provider.Add("../b.json", "y"), ArgumentException);
    provider.Remove("a/b.json");
    EXPECT_FALSE(provider.Exists("a/b.json"));
}

}  // namespace
}  // namespace Tovu::Engine
