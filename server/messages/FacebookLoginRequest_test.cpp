#include "server/messages/FacebookLoginRequest.h"

#include <gtest/gtest.h>

#include "server/messages/ApiParser.h"

namespace Tovu::Services::API {
namespace {

TEST(FacebookLoginRequestTest, TheFacebookTokenIsReadOnlyAndWrittenUnderItsName) {
    const Request::FacebookLoginRequest request("secret-token");
    EXPECT_EQ(request.AccessToken(), "secret-token");
    // A request read back (as the local server's tests do) keeps the token.
    const auto back = ApiParser::Parse<Request::FacebookLoginRequest>(R"({"accessToken":"t2"})");
    EXPECT_EQ(back.AccessToken(), "t2");
}

}  // namespace
}  // namespace Tovu::Services::API
