/*
 * Checks that each constructor of InvalidRewardTypeException hands its message and cause on to the
 * engine's base exception.
 */
#include "slot/rewards/InvalidRewardTypeException.h"

#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>

namespace Tovu::Rewards {
namespace {

TEST(InvalidRewardTypeExceptionTest, CarriesItsMessageAndCause) {
    const InvalidRewardTypeException bare;
    EXPECT_EQ(bare.Message(), "");
    EXPECT_EQ(bare.InnerException(), nullptr);

    const InvalidRewardTypeException message("Unknown gift type: hats");
    EXPECT_STREQ(message.what(), "Unknown gift type: hats");
    EXPECT_EQ(message.ToString(), "InvalidRewardTypeException: Unknown gift type: hats");

    // The cause is compared as a pointer, so the very exception object passed in has to come back.
    // The std::exception reference shows that a generic catch still reads the message.
    const auto cause = std::make_exception_ptr(std::runtime_error("bad reply"));
    const InvalidRewardTypeException wrapped("Unknown gift type: hats", cause);
    EXPECT_EQ(wrapped.InnerException(), cause);
    const std::exception& standard = wrapped;
    EXPECT_STREQ(standard.what(), "Unknown gift type: hats");
}

}  // namespace
}  // namespace Tovu::Rewards
