/*
 * Turns an identity kept by a social directory into an AppleCredential, in place of the Apple
 * sheet. A login picks an identity id, has a token issued for it, fills in the credential,
 * remembers the user id in the stored settings and settles the caller's promise. A
 * credential-state query compares that remembered list with the identities the directory has now.
 * The state sits in one shared Impl that the asynchronous handlers hold weakly, so a reply
 * arriving after destruction changes nothing.
 */
#include "platform/social/LocalAppleSignIn.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <openssl/rand.h>

#include <nlohmann/json.hpp>

#include "engine/device/Console.h"
#include "engine/device/Prefs.h"
#include "platform/social/SocialDirectoryClient.h"
#include "platform/social/SocialLoginException.h"

namespace Tovu::Platform {

using Engine::Prefs;
using Engine::Promise;
using nlohmann::json;

namespace {

constexpr const char* kProvider = "apple.com";
constexpr std::size_t kMaxNonceLength = 256;

// Writes two lowercase digits per byte, high half first, so the byte 0x4f gives "4f". Throws when
// the generator fails, so a caller does not get a predictable value.
std::string RandomHex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        throw SocialLoginException("the system's random generator failed");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : buffer) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 0x0f]);
    }
    return out;
}

}  // namespace

struct LocalAppleSignIn::Impl {
    // Members are built in the order they are declared, so both clients read o before options
    // moves from it. Declaring options first would give them a moved-from address.
    Impl(Engine::HttpClient& http, const Engine::IClock& clock, LocalAppleSignInOptions o)
        : logins(http, clock, o.baseUrl, o.timeoutSeconds),
          queries(http, clock, o.baseUrl, o.timeoutSeconds),
          options(std::move(o)) {}

    // Apart, so that closing the sheet cancels the login's requests and no credential-state query.
    SocialDirectoryClient logins;
    SocialDirectoryClient queries;
    LocalAppleSignInOptions options;
    // Empty before the first login and after a cancel, but a settled login stays here until the
    // next one. Hence the tests for both presence and IsPending.
    std::optional<Promise<AppleCredential>> login;

    std::vector<std::string> Authorized() const {
        std::vector<std::string> ids;
        // With exceptions off, bad JSON gives a discarded value, which is no array and so takes
        // the same branch as JSON of the wrong type. A missing setting reads as "[]" and is simply
        // an empty list.
        json stored = json::parse(Prefs::GetString(options.authorizedPrefsKey, "[]"), nullptr, false);
        if (!stored.is_array()) {
            Engine::Console::Error("LocalAppleSignIn: the stored Apple sign-ins cannot be read; forgotten");
            Prefs::DeleteKey(options.authorizedPrefsKey);
            return ids;
        }
        for (const auto& id : stored) {
            if (id.is_string()) {
                ids.push_back(id.get<std::string>());
            }
        }
        return ids;
    }
    // Does nothing when the list already agrees, so signing in again as the same user costs no
    // write. A change rewrites the whole list from what Authorized could read, which drops entries
    // that are not strings.
    void SetAuthorized(const std::string& userId, bool authorized) const {
        std::vector<std::string> ids = Authorized();
        bool known = std::find(ids.begin(), ids.end(), userId) != ids.end();
        if (known == authorized) {
            return;
        }
        if (authorized) {
            ids.push_back(userId);
        } else {
            std::erase(ids, userId);
        }
        Prefs::SetString(options.authorizedPrefsKey, json(ids).dump());
        Prefs::Save();
    }

    Promise<std::string> ChooseIdentity() {
        return logins.ChooseIdentity(kProvider, options.identityPrefsKey, "Apple");
    }
};

LocalAppleSignIn::LocalAppleSignIn(Engine::HttpClient& http, const Engine::IClock& clock,
                                   LocalAppleSignInOptions options)
    : impl_(std::make_shared<Impl>(http, clock, std::move(options))) {}

// Rejects a pending login, so its caller is not left with a promise that never settles.
LocalAppleSignIn::~LocalAppleSignIn() {
    CancelLogin();
}

void LocalAppleSignIn::Update() {
    // A handler run by the first call may destroy this object; the copy keeps Impl alive for the
    // second.
    std::shared_ptr<Impl> keep = impl_;
    keep->logins.Update();
    keep->queries.Update();
}

Promise<AppleCredential> LocalAppleSignIn::LoginWithAppleId(const AppleLoginRequest& request) {
    if (impl_->login && impl_->login->IsPending()) {
        return Promise<AppleCredential>::Rejected(
            SocialLoginException("an Apple sign-in is already in progress"));
    }
    // 256 bytes pass and 257 are rejected. Neither early rejection touches the stored login.
    if (request.nonce.size() > kMaxNonceLength) {
        return Promise<AppleCredential>::Rejected(SocialLoginException("the nonce is too long"));
    }
    // Copies of this promise share one state: the stored copy lets CancelLogin reject what the
    // caller holds, and the handlers settle the same one.
    Promise<AppleCredential> result;
    impl_->login = result;
    std::weak_ptr<Impl> weak = impl_;
    impl_->ChooseIdentity()
        .Then([weak, nonce = request.nonce](const std::string& id) -> Promise<SocialTokenGrant> {
            auto self = weak.lock();
            if (!self) {
                throw SocialLoginCancelledException("the Apple sign-in was abandoned");
            }
            return self->logins.Issue(kProvider, id, nonce);
        })
        .Then(
            [weak, request, result](const SocialTokenGrant& grant) {
                // The caller's promise settles whatever happens here.
                try {
                    auto self = weak.lock();
                    // A grant that comes after CancelLogin finds the promise settled and must not
                    // mark the user as signed in.
                    if (!self || !result.IsPending()) {
                        return;
                    }
                    AppleCredential credential;
                    credential.userId = grant.userId;
                    credential.idToken = grant.token;
                    credential.authorizationCode = RandomHex(16);
                    // Without a request or without a value the field stays unset, so callers do
                    // not meet an empty name. The e-mail follows the same rule.
                    if (request.requestFullName && !grant.name.empty()) {
                        credential.fullName = grant.name;
                    }
                    if (request.requestEmail && !grant.email.empty()) {
                        credential.email = grant.email;
                    }
                    // Stored before the promise resolves, so a handler that asks for the
                    // credential state at once finds the user remembered.
                    self->SetAuthorized(grant.userId, true);
                    Engine::Console::Info("LocalAppleSignIn: signed in");
                    result.Resolve(credential);
                } catch (...) {
                    if (result.IsPending()) {
                        result.Reject(std::current_exception());
                    }
                }
            },
            [result](const std::exception_ptr& failure) {
                // Failures of both steps, choosing the identity and issuing the token, end here. A
                // cancellation takes the sign-in's own type and others pass unchanged.
                if (result.IsPending()) {
                    result.Reject(Engine::IsException<Engine::OperationCanceledException>(failure)
                                      ? std::make_exception_ptr(
                                            SocialLoginCancelledException("the Apple sign-in was cancelled"))
                                      : failure);
                }
            });
    return result;
}

Promise<AppleCredentialState> LocalAppleSignIn::GetCredentialState(const std::string& userId) {
    std::weak_ptr<Impl> weak = impl_;
    return impl_->queries.ListIdentities().Then(
        [weak, userId](const std::vector<SocialIdentityInfo>& list) -> AppleCredentialState {
            auto self = weak.lock();
            if (!self) {
                throw SocialLoginCancelledException("the credential-state query was abandoned");
            }
            // Read when the reply comes, not when the query starts, so a login finished in between
            // counts.
            std::vector<std::string> authorized = self->Authorized();
            bool remembered = std::find(authorized.begin(), authorized.end(), userId) != authorized.end();
            // Checked before the directory's list: an identity that exists but has not signed in
            // here is NotFound, not Revoked. The list is requested either way, so a directory
            // failure rejects the query even for an unknown id.
            if (!remembered) {
                return AppleCredentialState::NotFound;
            }
            bool exists = std::any_of(list.begin(), list.end(), [&](const SocialIdentityInfo& i) {
                return i.provider == kProvider && i.id == userId;
            });
            return exists ? AppleCredentialState::Authorized : AppleCredentialState::Revoked;
        });
}

bool LocalAppleSignIn::CancelLogin() {
    std::shared_ptr<Impl> keep = impl_;
    if (!keep->login || !keep->login->IsPending()) {
        return false;
    }
    Promise<AppleCredential> login = *keep->login;
    keep->login.reset();
    // Rejected before the requests are cancelled, so the caller gets this exception and the
    // failure handler then finds nothing left to settle. The local copy is needed because the
    // stored one has just been reset.
    login.Reject(SocialLoginCancelledException("the Apple sign-in was cancelled"));
    keep->logins.CancelAll();
    return true;
}

}  // namespace Tovu::Platform
