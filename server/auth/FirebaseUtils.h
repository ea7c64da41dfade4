#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/auth/AuthUser.h"
#include "platform/auth/IAuthClient.h"

namespace Tovu::Services {

// The hosted sign-in client the game uses, and reads of its current user's provider entries.
class FirebaseUtils {
public:
    FirebaseUtils() = delete;

    // The sign-in client the application set; null before it is set.
    static std::shared_ptr<Platform::IAuthClient> Auth();
    static void SetAuth(std::shared_ptr<Platform::IAuthClient> auth);

    // A copy of the current user's first provider entry with that provider id; nothing when there is no
    // client, no current user or no such entry.
    static std::optional<Platform::AuthProviderInfo> GetProviderUserInfo(const std::string& providerType);
};

}  // namespace Tovu::Services
