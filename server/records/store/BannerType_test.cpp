/*
 * Pins the banner constants to the exact texts used on the wire.
 */
#include "server/records/store/BannerType.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace Tovu::Store {
namespace {

// Copies into std::string so that the comparison goes by characters, not by pointer values.
std::vector<std::string> Texts(std::initializer_list<const char*> values) {
    return {values.begin(), values.end()};
}

TEST(BannerTypeTest, TheBannersAsTheirWireTexts) {
    EXPECT_EQ(Texts({Store::BannerType::BestValue, Store::BannerType::MostPopular}),
              Texts({"bestValue", "mostPopular"}));
}

}  // namespace
}  // namespace Tovu::Store
