#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "platform/social/FacebookAccessToken.h"
#include "platform/social/IFacebookClient.h"

namespace Tovu::Services {

// The game's shortcuts to the Facebook client the application set: initialisation, login with read
// permissions, the current token and log-out. The access token is a secret: it reaches no log line and no
// analytics step. Main thread only.
class FacebookUtils {
public:
    FacebookUtils() = delete;

    static constexpr const char* ClassName = "FacebookUtils";
    static constexpr const char* UserFriendsPermission = "user_friends";

    static std::shared_ptr<Platform::IFacebookClient> Client();
    static void SetClient(std::shared_ptr<Platform::IFacebookClient> client);

    // The client reports a logged-in user.
    static bool IsLoggedIn();
    // The current access token's text. Throws InvalidOperationException when there is none.
    static std::string AccessTokenString();
    // The user id of the current access token; nothing without one.
    static std::optional<std::string> FacebookUserId();

    // Tech steps "Init" and "Init Completed"; resolves (after a progress report of 100) once the client is
    // ready. Rejects, with an error line, when the client cannot start (or none is set).
    static Engine::Promise<> Init();
    // The login dialog. Resolves with the access token's text; rejects with FacebookLoginCancelledException
    // when the player closes the dialog, with TovuException (whose message is the error text) when it fails
    // or gives no token.
    static Engine::Promise<std::string> Login(const std::vector<std::string>& permissions);
    // The current token's permissions include "user_friends".
    static bool HasUserFriendsPermission();
    static bool HasPermission(const Platform::FacebookAccessToken& token, const std::string& permission);
    static void Logout();
};

}  // namespace Tovu::Services
