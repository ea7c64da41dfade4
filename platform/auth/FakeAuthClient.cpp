/*
 * Plays the sign-in service from three maps: a credential's provider and token lead to an
 * identity, the identity to the uid that owns it, and the uid to the stored account. Signing in
 * and linking fill the owner and account maps, and deleting the user clears that user's entries
 * from both. The current user is a copy kept beside the account record, so a change that has to
 * survive a later sign-in must reach both. An armed failure is taken before any of this is read or
 * changed by the operation.
 */
#include "platform/auth/FakeAuthClient.h"

#include "platform/auth/AuthException.h"

namespace Tovu::Platform {

using Engine::Promise;

void FakeAuthClient::AddIdentity(const std::string& provider, const std::string& token,
                                 const std::string& userId, const std::string& displayName) {
    identities_[{provider, token}] = Identity{userId, displayName};
}

void FakeAuthClient::SetCurrentUser(std::optional<AuthUser> user) {
    // The token text contains the uid, so one left over would still name the previous user.
    idToken_.clear();
    if (user) {
        accounts_[user->uid] = *user;
        // With the owners recorded, a later credential for one of these identities finds this
        // account instead of making a new one. The credential's token still has to be registered
        // through AddIdentity.
        for (const auto& p : user->providerData) {
            owners_[{p.providerId, p.userId}] = user->uid;
        }
    }
    current_ = std::move(user);
}

std::exception_ptr FakeAuthClient::TakeFailure() {
    if (!failNext_) {
        return nullptr;
    }
    int code = *failNext_;
    failNext_.reset();
    return MakeAuthFailure(code, "fake sign-in failure (code " + std::to_string(code) + ")");
}

const FakeAuthClient::Identity* FakeAuthClient::Resolve(const AuthCredential& credential,
                                                        std::exception_ptr& failure) {
    // Recorded before the lookup, so a test can inspect a credential that is then refused.
    lastCredential_ = credential;
    // Any provider other than Facebook is looked up by its ID token.
    const std::string& token =
        credential.provider == kFacebookProviderId ? credential.accessToken : credential.idToken;
    auto it = identities_.find({credential.provider, token});
    if (it == identities_.end()) {
        failure = MakeAuthFailure(AuthErrorCode::kInvalidCredential, "invalid credential");
        return nullptr;
    }
    return &it->second;
}

void FakeAuthClient::SetUser(AuthUser user) {
    accounts_[user.uid] = user;
    current_ = std::move(user);
    idToken_.clear();
}

Promise<AuthResult> FakeAuthClient::SignInAnonymously() {
    if (auto failure = TakeFailure()) {
        return Promise<AuthResult>::Rejected(failure);
    }
    if (current_ && current_->isAnonymous) {
        return Promise<AuthResult>::Resolved(AuthResult{*current_, false});
    }
    AuthUser user;
    // Guests and credential accounts draw from one counter that never goes back: the first account
    // is "fake-uid-1", the next "fake-uid-2", even if the first was deleted in between.
    user.uid = "fake-uid-" + std::to_string(nextUid_++);
    user.isAnonymous = true;
    user.signInProvider = "anonymous";
    SetUser(user);
    return Promise<AuthResult>::Resolved(AuthResult{user, true});
}

Promise<AuthResult> FakeAuthClient::SignInWithCredential(const AuthCredential& credential) {
    if (auto failure = TakeFailure()) {
        return Promise<AuthResult>::Rejected(failure);
    }
    std::exception_ptr failure;
    const Identity* identity = Resolve(credential, failure);
    if (!identity) {
        return Promise<AuthResult>::Rejected(failure);
    }
    auto owner = owners_.find({credential.provider, identity->userId});
    if (owner != owners_.end()) {
        // An owner entry is always written together with its account and removed with it, so this
        // lookup finds a record and does not insert an empty one.
        AuthUser user = accounts_[owner->second];
        user.signInProvider = credential.provider;
        SetUser(user);
        return Promise<AuthResult>::Resolved(AuthResult{user, false});
    }
    AuthUser user;
    user.uid = "fake-uid-" + std::to_string(nextUid_++);
    user.signInProvider = credential.provider;
    user.providerData.push_back({credential.provider, identity->userId, identity->displayName, {}});
    user.displayName = identity->displayName;
    owners_[{credential.provider, identity->userId}] = user.uid;
    SetUser(user);
    return Promise<AuthResult>::Resolved(AuthResult{user, true});
}

Promise<AuthResult> FakeAuthClient::LinkWithCredential(const AuthCredential& credential) {
    // Checked before the armed failure is taken, so a call made while signed out leaves that
    // failure waiting for a later call.
    if (!current_) {
        return Promise<AuthResult>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    if (auto failure = TakeFailure()) {
        return Promise<AuthResult>::Rejected(failure);
    }
    std::exception_ptr failure;
    const Identity* identity = Resolve(credential, failure);
    if (!identity) {
        return Promise<AuthResult>::Rejected(failure);
    }
    auto owner = owners_.find({credential.provider, identity->userId});
    // An identity of another account is reported first, even if this account also has the
    // provider. An identity this account owns passes here and meets the provider check below.
    if (owner != owners_.end() && owner->second != current_->uid) {
        return Promise<AuthResult>::Rejected(MakeAuthFailure(
            AuthErrorCode::kCredentialAlreadyInUse, "this credential is already in use by another account"));
    }
    if (current_->HasProvider(credential.provider)) {
        return Promise<AuthResult>::Rejected(MakeAuthFailure(
            AuthErrorCode::kProviderAlreadyLinked, "this provider is already linked to the account"));
    }
    // The uid is kept, so a guest who links stays on the same account, and the cached ID token,
    // which names that uid, is kept too.
    AuthUser user = *current_;
    user.isAnonymous = false;
    user.providerData.push_back({credential.provider, identity->userId, identity->displayName, {}});
    if (user.displayName.empty()) {
        user.displayName = identity->displayName;
    }
    owners_[{credential.provider, identity->userId}] = user.uid;
    accounts_[user.uid] = user;
    current_ = user;
    return Promise<AuthResult>::Resolved(AuthResult{user, false});
}

Promise<AuthUser> FakeAuthClient::Reauthenticate(const AuthCredential& credential) {
    if (!current_) {
        return Promise<AuthUser>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    if (auto failure = TakeFailure()) {
        return Promise<AuthUser>::Rejected(failure);
    }
    std::exception_ptr failure;
    const Identity* identity = Resolve(credential, failure);
    if (!identity) {
        return Promise<AuthUser>::Rejected(failure);
    }
    auto owner = owners_.find({credential.provider, identity->userId});
    // An identity nobody owns is a mismatch as well; unlike signing in, this never creates an
    // account.
    if (owner == owners_.end() || owner->second != current_->uid) {
        return Promise<AuthUser>::Rejected(
            MakeAuthFailure(AuthErrorCode::kUserMismatch, "the credential belongs to another account"));
    }
    current_->signInProvider = credential.provider;
    idToken_.clear();
    return Promise<AuthUser>::Resolved(*current_);
}

Promise<std::string> FakeAuthClient::GetIdToken(bool forceRefresh) {
    // Counted before the checks, so refused requests are included.
    ++idTokenRequests_;
    if (!current_) {
        return Promise<std::string>::Rejected(
            MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    if (auto failure = TakeFailure()) {
        return Promise<std::string>::Rejected(failure);
    }
    if (forceRefresh || idToken_.empty()) {
        // The first token of "fake-uid-1" is "fake-id-token-fake-uid-1-1"; a forced refresh after
        // it ends in "-2", so a test can tell a new token from the cached one.
        idToken_ = "fake-id-token-" + current_->uid + "-" + std::to_string(++idTokensIssued_);
    }
    return Promise<std::string>::Resolved(idToken_);
}

void FakeAuthClient::SignOut() {
    // Counts calls, also those made with nobody signed in; DeleteUser does not raise it.
    ++signOuts_;
    current_.reset();
    idToken_.clear();
}

Promise<> FakeAuthClient::DeleteUser() {
    if (!current_) {
        return Promise<>::Rejected(MakeAuthFailure(AuthErrorCode::kNoSignedInUser, "no user is signed in"));
    }
    if (auto failure = TakeFailure()) {
        return Promise<>::Rejected(failure);
    }
    // erase returns the following iterator, which keeps the walk valid while entries go. The
    // registered identities stay, so signing in with the same credential afterwards makes a new
    // account.
    for (auto it = owners_.begin(); it != owners_.end();) {
        it = it->second == current_->uid ? owners_.erase(it) : std::next(it);
    }
    accounts_.erase(current_->uid);
    current_.reset();
    idToken_.clear();
    return Promise<>::Resolved();
}

}  // namespace Tovu::Platform
