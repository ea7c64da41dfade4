#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/base/Event.h"
#include "engine/base/Object.h"
#include "engine/net/HttpClient.h"
#include "server/api/ApiExceptions.h"
#include "server/api/ApiSettings.h"
#include "server/api/IApiService.h"
#include "server/messages/ApiMessagesFwd.h"
#include "server/messages/ApiOperations.h"

namespace Tovu::Core {
class DateTimeVar;
class IntVar;
}  // namespace Tovu::Core

namespace Tovu::Core::Events {
class GameEvent;
}  // namespace Tovu::Core::Events

namespace Tovu::Services::API {

#define TOVU_API_REQUEST(Op) std::remove_cvref_t<decltype(::Tovu::Services::API::Operations::Op)>::Request
#define TOVU_API_REPLY(Op) std::remove_cvref_t<decltype(::Tovu::Services::API::Operations::Op)>::Reply

// The one client of the game server. Every operation follows the same pipeline: fetch the signed-in user's
// ID token from the IAuthService of the service locator (anew for every request, never forcing a refresh),
// POST the JSON body with the four standard headers, write the "Version-Status" and "Server-Time" headers of
// any reply to their values, map the status onto the API exceptions, parse a success body into the reply
// record, raise the operation's response event (the state manager writes the models there) and only then
// resolve the caller's promise. No retries, no queue, no cache.
//
// Neither the ID token nor a reply body is ever written to a log line: replies carry invite and claim
// tokens, and the Authorization header carries the ID token.
//
// A data asset living for the whole process; requests in flight when it is destroyed are dropped (their
// promises stay pending). Main thread only.
//
// The records and the value assets are only declared here: a caller includes the headers of the records it
// builds or reads and of the values it reads.
class ApiService : public Engine::Object, public IApiService {
public:
    ApiService();
    ~ApiService() override;
    ApiService(const ApiService&) = delete;
    ApiService& operator=(const ApiService&) = delete;

    // The response events, one per reply record (the three sign-ins share LoginResponseEvent).
    Engine::Event<const Response::LoginResponse&> LoginResponseEvent;
    Engine::Event<const Response::LinkWithFacebookResponse&> LinkWithFacebookResponseEvent;
    Engine::Event<const Slot::Response::SpinResponseData&> SpinResponseEvent;
    Engine::Event<const Covel::BuildResponse&> BuildResponseEvent;
    Engine::Event<const Response::BuyIAPResponse&> OnBuyResponseEvent;
    Engine::Event<const Response::AttackChangeResponse&> AttackChangeResponseEvent;
    Engine::Event<const Response::AttackResponse&> AttackResponseEvent;
    Engine::Event<const Response::LootResponse&> LootResponseEvent;
    Engine::Event<const Response::RefreshPlayerResponse&> GetPlayerResponseEvent;
    Engine::Event<const Response::RefreshPlayerResponse&> RefreshPlayerResponseEvent;
    Engine::Event<const TOVU_API_REPLY(CollectGifts)&> CollectGiftsResponseEvent;
    Engine::Event<const Response::BuyIGCResponse&> BuyCardPackResponseEvent;
    Engine::Event<const TOVU_API_REPLY(PackUnpack)&> PackUnpackResponseEvent;
    Engine::Event<const TOVU_API_REPLY(SellCard)&> SellCardResponseEvent;
    Engine::Event<const TOVU_API_REPLY(CollectDailyGifts)&> CollectDailyGiftsResponseEvent;
    Engine::Event<const TOVU_API_REPLY(CollectReferentReward)&> ReferentCollectResponseEvent;
    Engine::Event<const TOVU_API_REPLY(SendGifts)&> SendGiftsResponseEvent;
    Engine::Event<const Response::MapCollectResponse&> MapCollectResponseEvent;
    Engine::Event<const TOVU_API_REPLY(ClaimRewards)&> ClaimRewardsResponseEvent;
    Engine::Event<const Response::LinkReferrerResponse&> OnLinkReferrerEvent;
    Engine::Event<const TOVU_API_REPLY(LinkRegistrationToken)&> OnLinkRegistrationTokenEvent;
    Engine::Event<const TOVU_API_REPLY(EditUserProfile)&> EditUserProfileResponseEvent;
    Engine::Event<const TOVU_API_REPLY(UpdateNotificationSettings)&> NotificationsSettingsUpdateEvent;
    Engine::Event<const Response::CampaignBonusResponse&> CampaignBonusClaimEvent;

    std::shared_ptr<ApiSettings> apiSettings;
    // The last "Server-Time" header, in UTC.
    std::shared_ptr<Core::DateTimeVar> serverTime;
    // Raised when a request fails without an HTTP reply.
    std::shared_ptr<Core::Events::GameEvent> connectionLostEvent;
    // The last "Version-Status" header; shared with the user manager, the flow manager and error handling.
    std::shared_ptr<Core::IntVar> versionStatus;
    // The HTTP client the requests go through (polled by the frame loop).
    std::shared_ptr<Engine::HttpClient> httpClient;

    std::string ApiUrl() const { return apiSettings ? apiSettings->url : std::string(); }

    Engine::Promise<TOVU_API_REPLY(LoginFacebookUser)> LoginFacebookUser(
        const TOVU_API_REQUEST(LoginFacebookUser) & request);
    Engine::Promise<TOVU_API_REPLY(LoginGuestUser)> LoginGuestUser(const TOVU_API_REQUEST(LoginGuestUser) &
                                                                   request);
    Engine::Promise<TOVU_API_REPLY(LoginAppleUser)> LoginAppleUser(const TOVU_API_REQUEST(LoginAppleUser) &
                                                                   request);
    Engine::Promise<TOVU_API_REPLY(LinkWithFacebook)> LinkWithFacebook(
        const TOVU_API_REQUEST(LinkWithFacebook) & request);
    Engine::Promise<TOVU_API_REPLY(Spin)> Spin(const TOVU_API_REQUEST(Spin) & request);
    Engine::Promise<TOVU_API_REPLY(Build)> Build(const TOVU_API_REQUEST(Build) & request);
    Engine::Promise<TOVU_API_REPLY(Buy)> Buy(const TOVU_API_REQUEST(Buy) & request);
    Engine::Promise<TOVU_API_REPLY(AttackChange)> AttackChange(const TOVU_API_REQUEST(AttackChange) &
                                                               request);
    Engine::Promise<TOVU_API_REPLY(Attack)> Attack(const TOVU_API_REQUEST(Attack) & request);
    Engine::Promise<TOVU_API_REPLY(Loot)> Loot();
    Engine::Promise<TOVU_API_REPLY(GetPlayer)> GetPlayer();
    Engine::Promise<TOVU_API_REPLY(RefreshPlayer)> RefreshPlayer() override;
    Engine::Promise<TOVU_API_REPLY(CollectGifts)> CollectGifts(const TOVU_API_REQUEST(CollectGifts) &
                                                               request);
    Engine::Promise<TOVU_API_REPLY(BuyIGCProduct)> BuyIGCProduct(const TOVU_API_REQUEST(BuyIGCProduct) &
                                                                 request);
    Engine::Promise<TOVU_API_REPLY(PackUnpack)> PackUnpack(const TOVU_API_REQUEST(PackUnpack) & request);
    Engine::Promise<TOVU_API_REPLY(SellCard)> SellCard(const TOVU_API_REQUEST(SellCard) & request);
    Engine::Promise<TOVU_API_REPLY(CollectDailyGifts)> CollectDailyGifts(
        const TOVU_API_REQUEST(CollectDailyGifts) & request);
    // Sends no content: the argument is not sent.
    Engine::Promise<TOVU_API_REPLY(CollectReferentReward)> CollectReferentReward(
        const TOVU_API_REQUEST(CollectReferentReward) & request);
    Engine::Promise<TOVU_API_REPLY(SendGifts)> SendGifts(const TOVU_API_REQUEST(SendGifts) & request);
    Engine::Promise<TOVU_API_REPLY(CollectMapBonus)> CollectMapBonus();
    Engine::Promise<TOVU_API_REPLY(ClaimRewards)> ClaimRewards(const TOVU_API_REQUEST(ClaimRewards) &
                                                               request);
    Engine::Promise<TOVU_API_REPLY(LinkReferrer)> LinkReferrer(const TOVU_API_REQUEST(LinkReferrer) &
                                                               request);
    Engine::Promise<TOVU_API_REPLY(LinkRegistrationToken)> LinkRegistrationToken(
        const TOVU_API_REQUEST(LinkRegistrationToken) & request);
    Engine::Promise<TOVU_API_REPLY(EditUserProfile)> EditUserProfile(const TOVU_API_REQUEST(EditUserProfile) &
                                                                     request);
    Engine::Promise<TOVU_API_REPLY(UpdateNotificationSettings)> UpdateNotificationSettings(
        const TOVU_API_REQUEST(UpdateNotificationSettings) & request);
    Engine::Promise<TOVU_API_REPLY(ClaimCampaignBonus)> ClaimCampaignBonus(
        const TOVU_API_REQUEST(ClaimCampaignBonus) & request);

    // The pipeline, for operations described by the operation table. Defined in ApiOperationCalls.h, with the
    // reply records and their reading: only the files that send the operations instantiate it.
    template <class T>
    Engine::Promise<T> SendPostRequest(const std::string& path, std::optional<std::string> body,
                                       Engine::Event<const T&>& event);
    template <class T>
    Engine::Promise<T> SendGetRequest(const std::string& path, Engine::Event<const T&>& event);
    template <class T>
    Engine::Promise<T> SendRequest(const std::string& path, std::optional<std::string> body,
                                   Engine::Event<const T&>& event, const std::string& method);

    // The request headers in their order: Content-Type, Authorization, platform, version.
    static std::vector<Engine::HttpHeader> CreateHeaders(const std::string& userToken,
                                                         const std::string& platform,
                                                         const std::string& version);
    Engine::HttpRequest CreateRequestHelper(const std::string& url, const std::optional<std::string>& body,
                                            const std::string& userToken, const std::string& platform,
                                            const std::string& version, const std::string& method) const;

private:
    template <class Req, class Reply>
    Engine::Promise<Reply> Call(const ApiOperation<Req, Reply>& operation, const Req& request,
                                Engine::Event<const Reply&>& event);

    static void LogBeforeSending(const ApiOperationInfo& info);
    // The exchange of every operation, whatever its reply: fetches the token, sends the request and hands
    // over the reply, or the failure of the token fetch or the transport with the request's address. Neither
    // is called once the service is gone. Written once rather than for every reply type: made for each of
    // them, it was most of the 2 GB that the file of the operations took to compile.
    void Exchange(const std::string& path, std::optional<std::string> body, const std::string& method,
                  std::function<void(const Engine::HttpResponse&)> onReply,
                  std::function<void(const std::string& url, const std::exception_ptr&)> onFailure);
    Engine::Promise<std::string> FetchToken() const;
    Engine::Promise<Engine::HttpResponse> Transmit(const std::string& url,
                                                   const std::optional<std::string>& body,
                                                   const std::string& token, const std::string& method) const;
    // Writes the two status headers of any reply.
    void ReadStatusHeaders(const Engine::HttpResponse& response);
    // The failure for a reply outside 200-299, or for an exchange without a reply.
    std::exception_ptr FailureOf(const std::string& path, const Engine::HttpResponse& response);
    // What a failed token fetch or transport becomes: ConnectionLostException (after raising the
    // connection-lost event) for a network failure, the failure itself otherwise.
    std::exception_ptr MapFailure(const std::string& path, const std::string& url,
                                  std::exception_ptr failure);
    void RaiseConnectionLost();
    static void LogSuccess(const std::string& path, const Engine::HttpResponse& response);

    template <class T>
    void HandleResponse(const std::string& path, Engine::Event<const T&>& event,
                        const Engine::HttpResponse& response, const Engine::Promise<T>& promise);
    // The reply record of a success body. A body that is not JSON, is cut short or holds a member of the
    // wrong type is the request's failure like any other bad reply: an ApiException (the parse failure
    // inside), which the error handling shows as the general error popup.
    template <class T>
    static T ReadReply(const Engine::HttpResponse& response);

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tovu::Services::API
