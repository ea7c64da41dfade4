/*
 * Pins the pack type constants to their exact texts.
 */
#include "server/records/collectibles/PackType.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Tovu::Collectibles {
namespace {

// Copies into std::string so that the comparison is by characters; const char* elements would be
// compared by address.
std::vector<std::string> Texts(std::initializer_list<const char*> values) {
    return {values.begin(), values.end()};
}

TEST(PackTypeTest, ThePackSizesAsTheirWireTexts) {
    EXPECT_EQ(
        Texts({Collectibles::PackType::Small, Collectibles::PackType::Medium, Collectibles::PackType::Large}),
        Texts({"small", "medium", "large"}));
}

}  // namespace
}  // namespace Tovu::Collectibles
