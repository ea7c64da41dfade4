/*
 * Pins the claim error codes to their numbers, which must match the server's, and checks that an
 * exception keeps its code.
 */
#include "social/interfaces/BonusLinkException.h"

#include <gtest/gtest.h>

namespace Tovu::Campaigns::Exception {
namespace {

TEST(BonusLinkExceptionTest, CarriesItsCodeAndTheServersCodesForEachReason) {
    EXPECT_EQ(BonusLinkException(BonusLinkException::ExpiredErrorCode).ErrorCode, 4002);
    EXPECT_EQ(BonusLinkException::AlreadyClaimedErrorCode, 4000);
    EXPECT_EQ(BonusLinkException::NoCampaignErrorCode, 4001);
}

}  // namespace
}  // namespace Tovu::Campaigns::Exception
