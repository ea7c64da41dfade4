/*
 * Checks the name lookup with a lower-case, a mixed-case and an unknown name.
 */
#include "server/api/Environment.h"

#include <gtest/gtest.h>

#include "engine/base/Exception.h"

namespace Tovu::Services::API {
namespace {

TEST(EnvironmentUtilsTest, NamesMapIgnoringCaseAndOthersThrow) {
    EXPECT_EQ(EnvironmentUtils::GetEnvironmentByName("production"), Environment::PRODUCTION);
    EXPECT_EQ(EnvironmentUtils::GetEnvironmentByName("Dev"), Environment::DEV);
    try {
        EnvironmentUtils::GetEnvironmentByName("staging");
        // Reached only when nothing was thrown; without it, a lookup that accepted "staging" would
        // pass.
        FAIL();
    } catch (const Engine::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "No staging env found");
    }
}

}  // namespace
}  // namespace Tovu::Services::API
