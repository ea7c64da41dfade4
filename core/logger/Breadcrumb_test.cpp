/*
 * Pins how a breadcrumb becomes its line, and that a setter both changes its object and returns a
 * copy.
 */
#include "core/logger/Breadcrumb.h"

#include <gtest/gtest.h>

namespace Tovu::Core::Logger {
namespace {

TEST(BreadcrumbTest, TextJoinsClassMethodAndMessageWithMissingFieldsEmpty) {
    EXPECT_EQ(Breadcrumb::Create().ToString(), "::");
    EXPECT_EQ(Breadcrumb::Create("msg", "AssetLoader", "Initialize").ToString(),
              "AssetLoader:Initialize:msg");
    EXPECT_EQ(Breadcrumb::Create("", "AssetLoader", "Initialize").ToString(), "AssetLoader:Initialize:");
    EXPECT_EQ(Breadcrumb::Create(std::nullopt, std::nullopt, "Init").ToString(), ":Init:");
}

TEST(BreadcrumbTest, SettersChainAndReturnCopies) {
    auto b = Breadcrumb::Create();
    const auto chained = b.ClassName("A").MethodName("B").Message("C");
    EXPECT_EQ(chained.ToString(), "A:B:C");
    // The first call changed b itself; the later ones changed the copies it returned.
    EXPECT_EQ(b.ToString(), "A::");

    // copy is taken once b has its message, so the method and class names set afterwards change
    // copy alone.
    auto copy = b.Message("m");
    copy.MethodName("x");
    EXPECT_EQ(b.ToString(), "A::m");
    EXPECT_EQ(copy.ToString(), "A:x:m");

    // Setting a field back to missing.
    EXPECT_EQ(copy.ClassName(std::nullopt).ToString(), ":x:m");
}

// A missing field and "" are unequal as optionals, yet ToString prints both as nothing, so two
// unequal breadcrumbs share the line "::".
TEST(BreadcrumbTest, KeepsMissingAndEmptyApart) {
    EXPECT_NE(Breadcrumb::Create(), Breadcrumb::Create("", "", ""));
    EXPECT_EQ(Breadcrumb::Create().ToString(), Breadcrumb::Create("", "", "").ToString());
}

}  // namespace
}  // namespace Tovu::Core::Logger
