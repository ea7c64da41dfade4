/*
 * Feeds links straight into HandleDynamicLink and checks what listeners hear and what is logged. A
 * listener is added before the first link, so its list shows which calls got through the Init gate
 * and the duplicate check.
 */
#include "social/services/FirebaseDeepLinkService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"

namespace Tovu::Social {
namespace {

TEST(FirebaseDeepLinkServiceTest, DeliversEachDistinctLinkOnceAfterInit) {
    FirebaseDeepLinkService service;
    std::vector<std::string> heard;
    service.DeepLinkReceivedEvent().Add([&](const std::string& url) { heard.push_back(url); });

    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=spring");  // before Init: not subscribed
    service.Init();
    // The call before Init must not have marked this address as seen, or this one would be dropped
    // as a repeat and the list would lack "spring".
    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=spring");
    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=spring");  // reported again
    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=summer");  // differs in the query only
    EXPECT_EQ(heard, (std::vector<std::string>{"https://tovu.test/promo/bonus?bonus=spring",
                                               "https://tovu.test/promo/bonus?bonus=summer"}));

    std::vector<std::string> late;
    service.DeepLinkReceivedEvent().Add([&](const std::string& url) { late.push_back(url); });
    service.HandleDynamicLink("https://tovu.test/promo/bonus?bonus=spring");
    EXPECT_TRUE(late.empty());  // a later listener does not get the links delivered before
}

TEST(FirebaseDeepLinkServiceTest, LogsTheAddressWithoutItsQuery) {
    Tovu::Testing::TestLogCapture capture;
    FirebaseDeepLinkService service;
    service.Init();
    // Both the query and the fragment must be missing from the log line, since a query can carry
    // an invite token.
    service.HandleDynamicLink("https://tovu.test/invite?token=secret-invite#frag");
    EXPECT_EQ(capture.Console(Engine::LogType::Info),
              (std::vector<std::string>{"HandleDynamicLinkURL https://tovu.test/invite"}));
}

}  // namespace
}  // namespace Tovu::Social
