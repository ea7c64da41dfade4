#pragma once

#include <string>

#include "engine/async/Promise.h"
#include "platform/auth/AuthCredential.h"
#include "platform/auth/AuthUser.h"

namespace Tovu::Platform {

// The hosted sign-in service as the game uses it. The signed-in user survives restarts. Every failure rejects
// with AuthRequestException (AuthTimeoutException when the service did not answer in time) whose inner
// exception is an AuthException with the service's error code; see AuthErrorCode. Promises settle on the main
// thread. Main thread only.
class IAuthClient {
public:
    virtual ~IAuthClient() = default;

    // The signed-in user, or null. The pointer is valid until the next change of the signed-in state.
    virtual const AuthUser* currentUser() const = 0;

    // A signed-in anonymous user is returned as it is; otherwise a new anonymous account replaces any other
    // signed-in user.
    virtual Engine::Promise<AuthResult> SignInAnonymously() = 0;
    // Signs in with the provider identity, creating its account on first sight; replaces the signed-in user.
    virtual Engine::Promise<AuthResult> SignInWithCredential(const AuthCredential& credential) = 0;
    // Adds the identity to the signed-in account (kCredentialAlreadyInUse when it belongs to another one,
    // kProviderAlreadyLinked when the account has that provider already). The user stays signed in either
    // way.
    virtual Engine::Promise<AuthResult> LinkWithCredential(const AuthCredential& credential) = 0;
    // Proves again that the signed-in user owns the identity and renews the session; kUserMismatch (and no
    // change) when the identity belongs to another account.
    virtual Engine::Promise<AuthUser> Reauthenticate(const AuthCredential& credential) = 0;
    // The signed-in user's ID token: the cached one while it is well before its expiry unless forceRefresh,
    // else a fresh one. Calls while a refresh runs share it.
    virtual Engine::Promise<std::string> GetIdToken(bool forceRefresh = false) = 0;
    // Forgets the signed-in user on this device. Replies to requests started before are ignored.
    virtual void SignOut() = 0;
    // Deletes the signed-in account on the service, then signs out.
    virtual Engine::Promise<> DeleteUser() = 0;
};

}  // namespace Tovu::Platform
