#pragma once

#include <any>
#include <memory>
#include <optional>
#include <string>

#include "core/events/GameEventArg.h"
#include "core/variables/StringVar.h"
#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/api/ApiService.h"
#include "social/interfaces/IReferrerService.h"

namespace Tovu::Social {

// Referrer linking and invite links. A friend who installs the game through an invite link brings the
// inviter's referrer token; it waits in stored settings under "af_referrer_invite_token" until a
// "/referrer/link" request succeeds (or the server refuses it for good), and is posted at the next server
// login or at once when the player is signed in already. Tokens never reach a log line.
//
// Invite and brag links are made by the attribution service, which this build does not have: making one
// rejects with NotSupportedException; a stored invite link is still given back.
//
//   resources/ReferrerService.json: {"$type": "ReferrerService", "loginEvent": "Events/LoginEvent"}
//
// The server client and the user manager are the service locator's unless set. A data asset registered
// under IReferrerService. Main thread only.
class ReferrerService : public Engine::Object, public Services::IReferrerService {
public:
    static constexpr const char* Path = "ReferrerService";
    static constexpr const char* kTypeName = "ReferrerService";
    static constexpr const char* kFullTypeName = "Tovu.Social.ReferrerService";
    static constexpr const char* RemoteConfigKey = "invite_friends_af_template";
    static constexpr const char* PrefKeyReferrerInviteToken = "af_referrer_invite_token";
    // Where the invite link is kept once made.
    static constexpr const char* kInviteLinkPrefsKey = "referrer_invite_link";
    static constexpr const char* kInviteLinkFailed = "Failed generating invite link";

    // The login channel (raised by the user manager after every server login with the new-user flag).
    std::shared_ptr<Core::Events::GameEventArg> loginEvent;
    // The player's invite link once made; persisted under kInviteLinkPrefsKey.
    std::shared_ptr<Core::StringVar> inviteLink;
    // When set, used instead of the locator's IApiService (tests, builders).
    std::shared_ptr<Services::API::ApiService> apiService;

    ReferrerService();
    ~ReferrerService() override;

    // The asset at Path (null, with the database's log line, when it is missing). Registers its asset kind
    // first.
    static std::shared_ptr<ReferrerService> Load();

    // Reports the step, listens to the login channel (once, however often it runs) and loads the stored
    // invite link. Resolves at once.
    Engine::Promise<> Init() override;
    Engine::Promise<std::string> GetInviteLink() override;
    Engine::Promise<std::string> GenerateBragLink(const std::string& pageUrl,
                                                  const std::string& bragLocation) override;

    // A referrer token from the install data: posted now when signed in, else at the next login. It is
    // stored either way until a link request settles it.
    void HandleReferrerToken(const std::string& token);

    // The stored referrer token waiting to be linked, if any.
    static std::optional<std::string> ReferrerId();
    static void SetReferrerId(const std::optional<std::string>& token);

    // The login channel's handler.
    void OnLoginEvent(const std::any& isNewUser);

private:
    void OnLogin();
    void SendAndConsumeReferrerInvite(const std::string& token);
    Engine::Promise<std::string> GenerateInviteLink();
    void MakeAndStoreInviteLink(int attemptsLeft);
    std::shared_ptr<Services::API::ApiService> Api() const;

    std::shared_ptr<Core::Events::GameEventArg> subscribedChannel_;
};

// Makes the "ReferrerService" asset kind (and the channel kinds it refers to) known. Calling again changes
// nothing.
void RegisterReferrerAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Social
