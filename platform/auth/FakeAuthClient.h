#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/auth/IAuthClient.h"

namespace Tovu::Platform {

// An in-memory IAuthClient for the unit tests of the layers above: no network, every promise settles inside
// the call. Accounts and provider identities behave as the sign-in service's do (codes 10 and 15 on link,
// a new account on the first sign-in of an identity), and a test can make the next call fail with any code.
class FakeAuthClient final : public IAuthClient {
public:
    // A provider identity that credentials with this token text (the access token for Facebook, the ID token
    // for Apple) stand for.
    void AddIdentity(const std::string& provider, const std::string& token, const std::string& userId,
                     const std::string& displayName = {});
    // The next operation rejects with this code (AuthTimeoutException for kTimeout) and changes nothing.
    void FailNext(int errorCode) { failNext_ = errorCode; }
    // Signs in as an existing or made-up user without a call, as a stored sign-in found at start would.
    void SetCurrentUser(std::optional<AuthUser> user);

    // ID tokens handed out so far, and how many of them were new (first or forced).
    int idTokenRequests() const { return idTokenRequests_; }
    int idTokensIssued() const { return idTokensIssued_; }
    int signOutCount() const { return signOuts_; }
    const AuthCredential* lastCredential() const { return lastCredential_ ? &*lastCredential_ : nullptr; }

    const AuthUser* currentUser() const override { return current_ ? &*current_ : nullptr; }
    Engine::Promise<AuthResult> SignInAnonymously() override;
    Engine::Promise<AuthResult> SignInWithCredential(const AuthCredential& credential) override;
    Engine::Promise<AuthResult> LinkWithCredential(const AuthCredential& credential) override;
    Engine::Promise<AuthUser> Reauthenticate(const AuthCredential& credential) override;
    Engine::Promise<std::string> GetIdToken(bool forceRefresh = false) override;
    void SignOut() override;
    Engine::Promise<> DeleteUser() override;

private:
    struct Identity {
        std::string userId;
        std::string displayName;
    };
    // The failure armed by FailNext, taken once.
    std::exception_ptr TakeFailure();
    // The identity a credential names, or the failure.
    const Identity* Resolve(const AuthCredential& credential, std::exception_ptr& failure);
    void SetUser(AuthUser user);

    std::map<std::pair<std::string, std::string>, Identity> identities_;  // (provider, token)
    std::map<std::string, AuthUser> accounts_;                            // uid
    std::map<std::pair<std::string, std::string>, std::string> owners_;   // (provider, userId) -> uid
    std::optional<AuthUser> current_;
    std::string idToken_;
    std::optional<AuthCredential> lastCredential_;
    std::optional<int> failNext_;
    int nextUid_ = 1;
    int idTokenRequests_ = 0;
    int idTokensIssued_ = 0;
    int signOuts_ = 0;
};

}  // namespace Tovu::Platform
