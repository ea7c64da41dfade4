/*
 * Checks the path rules against a table of names, then the total length limit, and last the text
 * of the exception that Require throws.
 */
#include "engine/data/PathValidator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Exception.h"

namespace Tovu::Engine {
namespace {

TEST(PathValidatorTest, Table) {
    // The 1024 character entry fails on the segment limit of 255, not on the total. The name with
    // a null byte is given its length, or the string would end at "a".
    const std::pair<std::string, bool> cases[] = {
        {"Configs/FtueConfig", true},
        {"packs/album_2.1/cards-01.png", true},
        {"a", true},
        {".hidden", true},
        {"v1.2.3", true},
        {"", false},
        {"/etc/passwd", false},
        {"a/", false},
        {"a//b", false},
        {"..", false},
        {"../secrets", false},
        {"a/../b", false},
        {"a/..", false},
        {"a..b", false},
        {".", false},
        {"a/./b", false},
        {"a\\b", false},
        {"..\\x", false},
        {"a b", false},
        {"a:b", false},
        {"~/x", false},
        {"名前", false},
        {std::string("a\0b", 3), false},
        {"a\nb", false},
        {std::string(255, 'x'), true},
        {std::string(256, 'x'), false},
        {std::string(1024, 'x'), false},
    };
    for (const auto& [path, valid] : cases) {
        EXPECT_EQ(PathValidator::IsValid(path), valid) << "\"" << path << "\"";
    }
    std::string longPath;
    // Lengths run 3, 7, 11 and so on up to 1023, the last that fits in steps of 4. Adding "/abcd"
    // makes 1028, so only the total limit can refuse it.
    while (longPath.size() + 4 <= PathValidator::kMaxLength) {
        longPath += longPath.empty() ? "abc" : "/abc";
    }
    EXPECT_TRUE(PathValidator::IsValid(longPath));
    EXPECT_FALSE(PathValidator::IsValid(longPath + "/abcd"));
}

TEST(PathValidatorTest, RequireThrowsWithAReadableName) {
    EXPECT_NO_THROW(PathValidator::Require("ok/path"));
    try {
        PathValidator::Require("../\x1b[31mevil");
        FAIL();
    } catch (const ArgumentException& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.find('\x1b'), std::string::npos);
        // The escape character and the "[" each become "?", while the slash and dots stay.
        EXPECT_NE(message.find("\"../??31mevil\" (12 characters)"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace Tovu::Engine
