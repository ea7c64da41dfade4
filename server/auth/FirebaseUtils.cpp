/*
 * Keeps one sign-in client for the whole process in a function-local static and reads the current
 * user's provider entries through it, so every caller sees the client set last.
 */
#include "server/auth/FirebaseUtils.h"

namespace Tovu::Services {

namespace {

std::shared_ptr<Platform::IAuthClient>& Instance() {
    static std::shared_ptr<Platform::IAuthClient> auth;
    return auth;
}

}  // namespace

std::shared_ptr<Platform::IAuthClient> FirebaseUtils::Auth() {
    return Instance();
}

void FirebaseUtils::SetAuth(std::shared_ptr<Platform::IAuthClient> auth) {
    Instance() = std::move(auth);
}

std::optional<Platform::AuthProviderInfo> FirebaseUtils::GetProviderUserInfo(
    const std::string& providerType) {
    // This copy holds the client while the raw pointers obtained through it are read.
    const auto auth = Auth();
    const Platform::AuthUser* user = auth ? auth->currentUser() : nullptr;
    if (user == nullptr) {
        return std::nullopt;
    }
    const Platform::AuthProviderInfo* entry = user->FindProvider(providerType);
    return entry ? std::optional<Platform::AuthProviderInfo>(*entry) : std::nullopt;
}

}  // namespace Tovu::Services
