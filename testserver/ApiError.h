#pragma once

#include <stdexcept>
#include <string>

namespace Tovu::TestServer {

// The error codes of the game endpoints' 400 replies ({"errorCode": n}).
namespace ErrorCode {
inline constexpr int CampaignClaimed = 4000;
inline constexpr int NoCampaign = 4001;
inline constexpr int CampaignExpired = 4002;
inline constexpr int BadBody = 4100;
inline constexpr int SpinsOrMultiplier = 4101;
inline constexpr int Gold = 4102;
inline constexpr int NoPendingAction = 4103;
inline constexpr int Building = 4104;
inline constexpr int ClaimToken = 4105;
inline constexpr int NotCollectableYet = 4106;
inline constexpr int UnknownId = 4107;
inline constexpr int Receipt = 4108;
inline constexpr int GiftCooldown = 4109;
inline constexpr int Referrer = 4110;
// Outside the 400 family: the replies of 401, 403, 404, 413 and 500 carry these.
inline constexpr int Unauthorized = 4010;
inline constexpr int ForceUpdate = 4030;
inline constexpr int NotFound = 4040;
inline constexpr int PayloadTooLarge = 4130;
inline constexpr int Internal = 5000;
}  // namespace ErrorCode

// A refusal that becomes an HTTP reply with {"errorCode": code}. Handlers throw it before they change
// anything, and the request's transaction is rolled back all the same.
class ApiError : public std::runtime_error {
public:
    ApiError(int status, int code, const std::string& message)
        : std::runtime_error(message), status_(status), code_(code) {}

    static ApiError BadRequest(int code, const std::string& message) { return ApiError(400, code, message); }

    int Status() const { return status_; }
    int Code() const { return code_; }

private:
    int status_;
    int code_;
};

}  // namespace Tovu::TestServer
