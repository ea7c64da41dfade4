/*
 * Stores a referrer token until a link request settles it, and stores and returns the player's
 * invite link. HandleReferrerToken writes the token to Prefs first and posts it at once only if
 * the user manager reports a login; otherwise the login channel leads to OnLogin, which posts
 * whatever is stored. Both paths meet in SendAndConsumeReferrerInvite, whose reply handlers decide
 * whether the token is dropped or kept. Init has to run before a login, because it makes the
 * channel subscription.
 */
#include "social/services/ReferrerService.h"

#include <utility>

#include "core/events/EventAssetTypes.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/device/Prefs.h"
#include "server/analytics/TechSteps.h"
#include "server/messages/LinkReferrerResponse.h"
#include "server/messages/ReferrerLinkRequest.h"
#include "server/user/UserManager.h"

namespace Tovu::Social {

using Core::Logger::TovuLogger;

namespace {

// Codes of a refusal that no later attempt can turn into a success: the token is own, unknown or the player
// is linked already.
constexpr int kReferrerRefusedCode = 4110;

// May be null; callers then act as if nobody were signed in, so a token just stays stored.
std::shared_ptr<Managers::UserManager> Users() {
    return Services::ServiceLocator::TryGetS<Managers::UserManager>();
}

// The unchecked cast holds because this reader is registered together with the factory that makes
// a ReferrerService.
void ReadReferrerAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& service = static_cast<ReferrerService&>(asset);
    service.loginEvent = Engine::AssetReference::Read<Core::Events::GameEventArg>(json, "loginEvent");
}

}  // namespace

void RegisterReferrerAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has("GameEventArg")) {
        Core::Events::RegisterEventAssetTypes(registry);
    }
    if (!registry.Has(ReferrerService::kTypeName)) {
        registry.Register(
            ReferrerService::kTypeName, [] { return std::make_shared<ReferrerService>(); },
            ReadReferrerAsset);
    }
}

std::shared_ptr<ReferrerService> ReferrerService::Load() {
    RegisterReferrerAssetTypes();
    return Engine::AssetDatabase::Shared().Load<ReferrerService>(Path);
}

ReferrerService::ReferrerService() : inviteLink(std::make_shared<Core::StringVar>()) {
    inviteLink->prefsKey = kInviteLinkPrefsKey;
}

ReferrerService::~ReferrerService() {
    // Unregisters from the channel that was really subscribed, since the public loginEvent may
    // have been replaced since. The shared channel can outlive this object and must not keep a
    // pointer to it.
    if (subscribedChannel_) {
        subscribedChannel_->UnregisterListener(this, &ReferrerService::OnLoginEvent);
    }
}

std::optional<std::string> ReferrerService::ReferrerId() {
    std::string token = Engine::Prefs::GetString(PrefKeyReferrerInviteToken);
    if (token.empty()) {
        return std::nullopt;
    }
    return token;
}

void ReferrerService::SetReferrerId(const std::optional<std::string>& token) {
    // Null and an empty string both delete the key, matching ReferrerId, which reads an empty
    // value as no token.
    if (token && !token->empty()) {
        Engine::Prefs::SetString(PrefKeyReferrerInviteToken, *token);
    } else {
        Engine::Prefs::DeleteKey(PrefKeyReferrerInviteToken);
    }
    Engine::Prefs::Save();
}

std::shared_ptr<Services::API::ApiService> ReferrerService::Api() const {
    if (apiService) {
        return apiService;
    }
    // Null when no service is registered or when it is not an ApiService; the link request is then
    // not sent and the token stays stored.
    return std::dynamic_pointer_cast<Services::API::ApiService>(
        Services::ServiceLocator::TryGetS<Services::IApiService>());
}

Engine::Promise<> ReferrerService::Init() {
    Analytics::TechSteps::Send(kFullTypeName, "Init");
    TovuLogger::Breadcrumb(std::string(), std::string("ReferrerService"), std::string("Init"));
    // Referrer tokens come from the attribution service's install data through HandleReferrerToken; that
    // service joins with the analytics back ends.
    // Init runs at every pass through the loading scene: listen once, or every login would link twice.
    if (subscribedChannel_ != loginEvent) {
        // Only reached with an old channel when loginEvent was changed between two Init calls;
        // without this step both channels would trigger OnLogin.
        if (subscribedChannel_) {
            subscribedChannel_->UnregisterListener(this, &ReferrerService::OnLoginEvent);
        }
        if (loginEvent) {
            loginEvent->RegisterListener(this, &ReferrerService::OnLoginEvent);
        }
        subscribedChannel_ = loginEvent;
    }
    if (inviteLink) {
        inviteLink->Load();
    }
    return Engine::Promise<>::Resolved();
}

void ReferrerService::HandleReferrerToken(const std::string& token) {
    if (token.empty()) {
        return;
    }
    TovuLogger::Log("Referrer token received");
    // Kept until a link request settles it, so a failed request is tried again at the next login.
    SetReferrerId(token);
    const auto users = Users();
    // When nobody is signed in there is nothing more to do, as OnLogin finds the token in Prefs.
    if (users && users->IsLoggedIn()) {
        TovuLogger::Log("user already logged in");
        SendAndConsumeReferrerInvite(token);
    }
}

void ReferrerService::OnLoginEvent(const std::any&) {
    OnLogin();
}

void ReferrerService::OnLogin() {
    TovuLogger::Log("OnLogin");
    if (const auto token = ReferrerId()) {
        TovuLogger::Log("Has invite token waiting");
        SendAndConsumeReferrerInvite(*token);
    }
    const auto users = Users();
    if (users && users->IsFacebookLoggedIn()) {
        // The 2 counts the first try as well, so there is one retry.
        MakeAndStoreInviteLink(2);
    }
}

void ReferrerService::SendAndConsumeReferrerInvite(const std::string& token) {
    TovuLogger::Log("Linking the referrer token");
    const auto api = Api();
    if (!api) {
        TovuLogger::Error("ReferrerService: no server client to link the referrer token with");
        return;
    }
    // The reply comes later, when another token may be stored: if A is posted and B arrives
    // meanwhile, A's reply must leave B alone. The lambda holds a copy of the token and not this,
    // so it still works after the service is gone.
    const auto forget = [token] {
        if (ReferrerId() == token) {
            SetReferrerId(std::nullopt);
        }
    };
    api->LinkReferrer(Services::API::Request::ReferrerLinkRequest(token))
        .Then([forget](const Services::API::Response::LinkReferrerResponse&) { forget(); },
              [forget](const std::exception_ptr& failure) {
                  const auto* refusal = Engine::AsException<Services::API::BadRequestException>(failure);
                  // A network failure, or a bad request with another code, keeps the token for the
                  // next login.
                  if (refusal && refusal->errorCode == kReferrerRefusedCode) {
                      forget();  // asking again can never succeed
                  }
                  // Rethrown so that Done reports the failure as an unhandled rejection instead of
                  // it ending here unnoticed.
                  std::rethrow_exception(failure);
              })
        .Done();
}

Engine::Promise<std::string> ReferrerService::GenerateInviteLink() {
    return Engine::Promise<std::string>::Rejected(Engine::NotSupportedException(
        "Invite links are made by the attribution service, which is not built yet"));
}

void ReferrerService::MakeAndStoreInviteLink(int attemptsLeft) {
    auto link = inviteLink;
    GenerateInviteLink()
        .Then(
            [link](const std::string& made) {
                if (link) {
                    link->SetAndNotify(made);
                    link->Save();
                }
            },
            [this, attemptsLeft](const std::exception_ptr& failure) {
                // Starting from 2, the first failure calls again with 1; the second finds 1 > 1
                // false and logs. Neither rethrows, so the failure ends here.
                if (attemptsLeft > 1) {
                    MakeAndStoreInviteLink(attemptsLeft - 1);
                } else {
                    TovuLogger::Error(failure, std::string(kInviteLinkFailed));
                }
            })
        .Done();
}

// A stored link is returned without making a new one. Otherwise there is a single try, and a
// failure is logged and also passed on, because here a caller is waiting for the result.
Engine::Promise<std::string> ReferrerService::GetInviteLink() {
    if (inviteLink && !inviteLink->value.empty()) {
        return Engine::Promise<std::string>::Resolved(inviteLink->value);
    }
    // The handlers share ownership of the variable, so it stays alive until the link is made.
    auto link = inviteLink;
    return GenerateInviteLink().Then(
        [link](const std::string& made) {
            if (link) {
                link->SetAndNotify(made);
                link->Save();
            }
            return made;
        },
        [](const std::exception_ptr& failure) -> std::string {
            TovuLogger::Error(failure, std::string(kInviteLinkFailed));
            std::rethrow_exception(failure);
        });
}

Engine::Promise<std::string> ReferrerService::GenerateBragLink(const std::string&, const std::string&) {
    return Engine::Promise<std::string>::Rejected(Engine::NotSupportedException(
        "Brag links are made by the attribution service, which is not built yet"));
}

}  // namespace Tovu::Social
