/*
 * Feeds links straight into FirebaseDeepLinkService through HandleDynamicLink and checks what its
 * listeners hear and what it logs. Links count only after Init, and the service's memory of
 * delivered links spans the whole life of one object, so each test makes its own. The exception
 * test builds its objects directly and needs no service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "server/auth/FacebookAccountAlreadyLinkedException.h"
#include "social/interfaces/BonusLinkException.h"
#include "social/services/FirebaseDeepLinkService.h"

namespace Tovu::Social {
namespace {

TEST(FirebaseDeepLinkServiceTest, DeliversEachDistinctLinkOnceAfterInit) {
    FirebaseDeepLinkService service;
    std::vector<std::string> heard;
    service.DeepLinkReceivedEvent().Add([&](const std::string& url) { heard.push_back(url); });

    // This call must neither deliver the link nor mark it as seen. Were it remembered here, the
    // first call after Init would count as a repeat and the spring link would be missing from the
    // expected list.
    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=spring");  // before Init: not subscribed
    service.Init();
    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=spring");
    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=spring");  // reported again
    // Repeats are judged on the full address. If the query were ignored, this link would be
    // dropped; as it is, the three calls after Init give two entries.
    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=summer");  // differs in the query only
    EXPECT_EQ(heard, (std::vector<std::string>{"https://tovu.test/promo/bonus?bonus=spring",
                                               "https://tovu.test/promo/bonus?bonus=summer"}));

    std::vector<std::string> late;
    service.DeepLinkReceivedEvent().Add([&](const std::string& url) { late.push_back(url); });
    // Summer was the last link delivered, so a service that remembered just the latest one would
    // deliver spring again here and fill the late list.
    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=spring");
    EXPECT_TRUE(late.empty());  // a later listener does not get the links delivered before
}

TEST(FirebaseDeepLinkServiceTest, LogsTheAddressWithoutItsQuery) {
    Tovu::Testing::TestLogCapture capture;
    FirebaseDeepLinkService service;
    service.Init();
    // The query can carry an invite token, which must not reach the log. The whole list of info
    // lines is compared, so Init may not add one of its own either.
    service.HandleDynamicLink("https://tovu.test/invite?token=secret-invite#frag");
    EXPECT_EQ(capture.Console(Engine::LogType::Info),
              (std::vector<std::string>{"HandleDynamicLinkURL https://tovu.test/invite"}));
}

TEST(SocialExceptionsTest, CarryTheirMessageInnerAndCode) {
    auto inner = std::make_exception_ptr(Engine::InvalidOperationException("link refused"));
    FacebookAccountAlreadyLinkedException linked("Facebook is already linked to another user", inner);
    EXPECT_STREQ(linked.what(), "Facebook is already linked to another user");
    // Exception pointers are equal when they refer to the same exception object, so this shows
    // that the inner error is kept as it was given.
    EXPECT_EQ(Engine::InnerOf(std::make_exception_ptr(linked)), inner);
    EXPECT_EQ(FacebookAccountAlreadyLinkedException().TypeName(), "FacebookAccountAlreadyLinkedException");

    using Campaigns::Exception::BonusLinkException;
    // The codes are written out as numbers, so renumbering a constant fails here.
    EXPECT_EQ(BonusLinkException(BonusLinkException::ExpiredErrorCode).ErrorCode, 4002);
    EXPECT_EQ(BonusLinkException::AlreadyClaimedErrorCode, 4000);
    EXPECT_EQ(BonusLinkException::NoCampaignErrorCode, 4001);
}

}  // namespace
}  // namespace Tovu::Social
