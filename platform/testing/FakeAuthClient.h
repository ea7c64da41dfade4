/*
 * Plays the sign-in service in memory, so that tests can drive sign-in, linking and deletion
 * without a server. A test registers identities with AddIdentity; a credential is then resolved by
 * provider and token to an identity, and by provider and user id to the account that owns it. The
 * account in current_ is the signed-in user, and idToken_ caches the token for that sign-in.
 * FailNext arms a single failure, which the next operation to reach TakeFailure consumes before it
 * changes the user or the accounts.
 */
#pragma once

// Test support: an in-memory sign-in client. Header only, for test code.
#include <exception>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "engine/async/Promise.h"
#include "platform/auth/AuthException.h"
#include "platform/auth/IAuthClient.h"

namespace Tovu::Platform::Testing {

// An in-memory IAuthClient for the tests of the layers above: no network, every promise settles inside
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
    // Null until a credential has been looked up. The pointer leads into the member, so the next
    // lookup overwrites what it shows; signing out does not clear it.
    const AuthCredential* lastCredential() const { return lastCredential_ ? &*lastCredential_ : nullptr; }

    // Points into current_, so don't keep it across a call that changes or clears the user.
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
    // Stores the user as an account, makes it current and drops the cached ID token.
    void SetUser(AuthUser user);

    std::map<std::pair<std::string, std::string>, Identity> identities_;  // (provider, token)
    std::map<std::string, AuthUser> accounts_;                            // uid
    // Keyed by user id and not by token, so two tokens registered for the same provider user reach
    // the same account.
    std::map<std::pair<std::string, std::string>, std::string> owners_;   // (provider, userId) -> uid
    std::optional<AuthUser> current_;
    // Empty means that the next successful GetIdToken has to issue a new one.
    std::string idToken_;
    std::optional<AuthCredential> lastCredential_;
    std::optional<int> failNext_;
    // Not reset by SignOut or DeleteUser, so a generated uid is not handed out twice by one
    // client.
    int nextUid_ = 1;
    int idTokenRequests_ = 0;
    int idTokensIssued_ = 0;
    int signOuts_ = 0;
};

inline void FakeAuthClient::AddIdentity(const std::string& provider, const std::string& token,
                                        const std::string& userId, const std::string& displayName) {
    // Registering the same provider and token again replaces the identity.
    identities_[{provider, token}] = Identity{userId, displayName};
}

inline void FakeAuthClient::SetCurrentUser(std::optional<AuthUser> user) {
    // A cached token names the uid of the previous user, so it must not outlive the change.
    idToken_.clear();
    if (user) {
        accounts_[user->uid] = *user;
        // Claiming the user's provider identities lets a later credential sign-in find this
        // account instead of creating another.
        for (const auto& p : user->providerData) {
            owners_[{p.providerId, p.userId}] = user->uid;
        }
    }
    // The move comes last because the loop above still reads the user. An empty argument leaves
    // nobody signed in and keeps the stored accounts.
    current_ = std::move(user);
}

inline std::exception_ptr FakeAuthClient::TakeFailure() {
    if (!failNext_) {
        return nullptr;
    }
    int code = *failNext_;
    // Disarmed before the failure is built, so one FailNext affects one operation.
    failNext_.reset();
    return MakeAuthFailure(code, "fake sign-in failure (code " + std::to_string(code) + ")");
}

inline const FakeAuthClient::Identity* FakeAuthClient::Resolve(const AuthCredential& credential,
                                                               std::exception_ptr& failure) {
    // Recorded before the lookup, so a test can also inspect a credential that was refused.
    lastCredential_ = credential;
    // Facebook is matched by its access token; any other provider is matched by the ID token.
    const std::string& token =
        credential.provider == kFacebookProviderId ? credential.accessToken : credential.idToken;
    auto it = identities_.find({credential.provider, token});
    if (it == identities_.end()) {
        failure = MakeAuthFailure(AuthErrorCode::kInvalidCredential, "invalid credential");
        return nullptr;
    }
    // The pointer stays good while the callers add owners and accounts, because those live in
    // other maps.
    return &it->second;
}

inline void FakeAuthClient::SetUser(AuthUser user) {
    // The account is copied before the user is moved into current_; the other order would store a
    // moved-from user.
    accounts_[user.uid] = user;
    current_ = std::move(user);
    idToken_.clear();
}

inline Engine::Promise<AuthResult> FakeAuthClient::SignInAnonymously() {
    if (auto failure = TakeFailure()) {
        return Engine::Promise<AuthResult>::Rejected(failure);
    }
    // Asking again as a guest returns the same guest, not marked as new, and keeps the cached ID
    // token. A user who is not anonymous is replaced by a fresh guest, while the old account stays
    // stored.
    if (current_ && current_->isAnonymous) {
        return Engine::Promise<AuthResult>::Resolved(AuthResult{*current_, false});
    }
    AuthUser user;
    user.uid = "fake-uid-" + std::to_string(nextUid_++);
    user.isAnonymous = true;
    user.signInProvider = "anonymous";
    SetUser(user);
    return Engine::Promise<AuthResult>::Resolved(AuthResult{user, true});
}

inline Engine::Promise<AuthResult> FakeAuthClient::SignInWithCredential(const AuthCredential& credential) {
    if (auto failure = TakeFailure()) {
        return Engine::Promise<AuthResult>::Rejected(failure);
    }
    std::exception_ptr failure;
    const Identity* identity = Resolve(credential, failure);
    if (!identity) {
        return Engine::Promise<AuthResult>::Rejected(failure);
    }
    auto owner = owners_.find({credential.provider, identity->userId});
    // A known identity returns to its account. Only the sign-in provider is updated, since an
    // account with several providers can be entered through any of them.
    if (owner != owners_.end()) {
        AuthUser user = accounts_[owner->second];
        user.signInProvider = credential.provider;
        SetUser(user);
        return Engine::Promise<AuthResult>::Resolved(AuthResult{user, false});
    }
    // The first sign-in of an identity creates an account even when a guest is signed in. The
    // guest is not upgraded; that is the work of LinkWithCredential.
    AuthUser user;
    user.uid = "fake-uid-" + std::to_string(nextUid_++);
    user.signInProvider = credential.provider;
    user.providerData.push_back({credential.provider, identity->userId, identity->displayName, {}});
    user.displayName = identity->displayName;
    owners_[{credential.provider, identity->userId}] = user.uid;
    SetUser(user);
    return Engine::Promise<AuthResult>::Resolved(AuthResult{user, true});
}

inline Engine::Promise<AuthResult> FakeAuthClient::LinkWithCredential(const AuthCredential& credential) {
    // This check comes before TakeFailure, so a call without a user leaves an armed failure
    // waiting for a later operation.
    if (!current_) {
        return Engine::Promise<AuthResult>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    if (auto failure = TakeFailure()) {
        return Engine::Promise<AuthResult>::Rejected(failure);
    }
    std::exception_ptr failure;
    const Identity* identity = Resolve(credential, failure);
    if (!identity) {
        return Engine::Promise<AuthResult>::Rejected(failure);
    }
    auto owner = owners_.find({credential.provider, identity->userId});
    // An identity that this same account already owns passes here and is refused by the provider
    // check below, with a different code.
    if (owner != owners_.end() && owner->second != current_->uid) {
        return Engine::Promise<AuthResult>::Rejected(MakeAuthFailure(
            AuthErrorCode::kCredentialAlreadyInUse, "this credential is already in use by another account"));
    }
    if (current_->HasProvider(credential.provider)) {
        return Engine::Promise<AuthResult>::Rejected(MakeAuthFailure(
            AuthErrorCode::kProviderAlreadyLinked, "this provider is already linked to the account"));
    }
    // The uid is kept, which turns a guest into a permanent account without losing its identity.
    // The cached ID token and the sign-in provider stay as they were.
    AuthUser user = *current_;
    user.isAnonymous = false;
    user.providerData.push_back({credential.provider, identity->userId, identity->displayName, {}});
    // A name that the account already has wins over the provider's.
    if (user.displayName.empty()) {
        user.displayName = identity->displayName;
    }
    owners_[{credential.provider, identity->userId}] = user.uid;
    accounts_[user.uid] = user;
    current_ = user;
    return Engine::Promise<AuthResult>::Resolved(AuthResult{user, false});
}

inline Engine::Promise<AuthUser> FakeAuthClient::Reauthenticate(const AuthCredential& credential) {
    if (!current_) {
        return Engine::Promise<AuthUser>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    if (auto failure = TakeFailure()) {
        return Engine::Promise<AuthUser>::Rejected(failure);
    }
    std::exception_ptr failure;
    const Identity* identity = Resolve(credential, failure);
    if (!identity) {
        return Engine::Promise<AuthUser>::Rejected(failure);
    }
    auto owner = owners_.find({credential.provider, identity->userId});
    // An identity that no account owns yet is also a mismatch; reauthentication does not link it.
    if (owner == owners_.end() || owner->second != current_->uid) {
        return Engine::Promise<AuthUser>::Rejected(
            MakeAuthFailure(AuthErrorCode::kUserMismatch, "the credential belongs to another account"));
    }
    current_->signInProvider = credential.provider;
    // The next GetIdToken issues a new token, even without a forced refresh.
    idToken_.clear();
    return Engine::Promise<AuthUser>::Resolved(*current_);
}

inline Engine::Promise<std::string> FakeAuthClient::GetIdToken(bool forceRefresh) {
    // Counted before the checks, so rejected requests are included.
    ++idTokenRequests_;
    if (!current_) {
        return Engine::Promise<std::string>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    if (auto failure = TakeFailure()) {
        return Engine::Promise<std::string>::Rejected(failure);
    }
    if (forceRefresh || idToken_.empty()) {
        // The running number makes a renewed token differ from the last: for fake-uid-1 the first
        // is "fake-id-token-fake-uid-1-1" and a forced second ends in "-2".
        idToken_ = "fake-id-token-" + current_->uid + "-" + std::to_string(++idTokensIssued_);
    }
    return Engine::Promise<std::string>::Resolved(idToken_);
}

inline void FakeAuthClient::SignOut() {
    // Counts calls even when nobody is signed in. Accounts and owners stay, so the same identity
    // can return to its account.
    ++signOuts_;
    current_.reset();
    idToken_.clear();
}

inline Engine::Promise<> FakeAuthClient::DeleteUser() {
    if (!current_) {
        return Engine::Promise<>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    if (auto failure = TakeFailure()) {
        return Engine::Promise<>::Rejected(failure);
    }
    // Freeing the identities lets them start a new account on their next sign-in. erase returns
    // the following iterator, so the loop must not advance again after it.
    for (auto it = owners_.begin(); it != owners_.end();) {
        it = it->second == current_->uid ? owners_.erase(it) : std::next(it);
    }
    // The uid is read from current_, so the reset has to come afterwards.
    accounts_.erase(current_->uid);
    current_.reset();
    idToken_.clear();
    return Engine::Promise<>::Resolved();
}

}  // namespace Tovu::Platform::Testing
