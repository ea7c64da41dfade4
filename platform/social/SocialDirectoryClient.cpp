/*
 * Talks to the social directory over HTTP and turns its JSON replies into identity lists and token
 * grants. Each call builds a request through Send, and its handlers either read the reply strictly
 * enough to fill a result or throw a SocialLoginException. Transport failures take a separate path
 * that words time-outs for the user and lets cancellations through untouched. Choosing an identity
 * uses a stored setting when there is one and otherwise asks for the list.
 */
#include "platform/social/SocialDirectoryClient.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/device/Prefs.h"
#include "platform/social/SocialLoginException.h"

namespace Tovu::Platform {

using Engine::HttpResponse;
using Engine::Promise;
using nlohmann::json;

namespace {

// A missing field and one of the wrong type both read as empty, so callers need only one test for
// absence.
std::string StringOr(const json& object, const char* name) {
    auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The reply's JSON object, or the failure (refusals carry the directory's code; its message only when it is
// short and plain).
json ReadReply(const HttpResponse& reply) {
    // Checked first, because without a reply there is neither a status nor a body to judge.
    if (reply.isNetworkError() || !reply.hasReply()) {
        throw SocialLoginException(std::string("the social directory could not be reached (") +
                                   Engine::HttpFailureName(reply.failure) + ")");
    }
    // Parsing does not throw here. A body that is not JSON fails the is_object tests below, so a
    // refusal with a plain-text page is still reported with its HTTP status.
    json body = json::parse(reply.body, nullptr, false);
    // Comes before the check for a usable body so that the status is not lost. Status 404 with
    // errorCode 14 and the message "no such identity" ends in "(HTTP 404, code 14): no such
    // identity".
    if (reply.status >= 400) {
        std::string message =
            "the social directory refused the request (HTTP " + std::to_string(reply.status);
        if (body.is_object() && body.contains("errorCode") && body["errorCode"].is_number_integer()) {
            message += ", code " + std::to_string(body["errorCode"].get<int>());
        }
        message += ")";
        std::string detail = body.is_object() ? StringOr(body, "message") : "";
        // A message of 121 bytes, or one containing a full stop, is left out whole instead of
        // being cut.
        if (!detail.empty() && detail.size() <= 120 && detail.find('.') == std::string::npos) {
            message += ": " + detail;
        }
        throw SocialLoginException(message);
    }
    // Rejects redirects and other statuses outside 200 to 299, and also successful replies whose
    // JSON is not an object, such as a bare array. Callers can then look up fields without
    // checking the type again.
    if (reply.status < 200 || reply.status >= 300 || !body.is_object()) {
        throw SocialLoginException("the social directory's reply is not usable");
    }
    return body;
}

// Wraps a failed request and keeps the original as the inner exception.
std::exception_ptr TransportFailure(const std::exception_ptr& failure, double timeoutSeconds) {
    if (Engine::IsException<Engine::TimeoutException>(failure)) {
        return std::make_exception_ptr(
            SocialLoginException("the social directory did not answer within " +
                                     std::to_string(static_cast<long long>(std::ceil(timeoutSeconds))) + " s",
                                 failure));
    }
    if (Engine::IsException<Engine::OperationCanceledException>(failure)) {
        // Returned unwrapped, because the login handlers recognise a cancellation by its type.
        return failure;
    }
    return std::make_exception_ptr(SocialLoginException("the social directory request failed", failure));
}

}  // namespace

SocialDirectoryClient::SocialDirectoryClient(Engine::HttpClient& http, const Engine::IClock& clock,
                                             std::string baseUrl, double timeoutSeconds)
    : requests_(http, clock), baseUrl_(std::move(baseUrl)), timeoutSeconds_(timeoutSeconds) {
    // Tests the member, since the parameter has been moved from. The message names only the
    // scheme, not the whole address.
    if (!Engine::IsHttpUrl(baseUrl_)) {
        throw Engine::ArgumentException("the social directory address must be http or https (scheme \"" +
                                        Engine::UrlScheme(baseUrl_) + "\")");
    }
    // The request paths begin with a slash, so a base ending in "/api//" is cut to "/api" to avoid
    // doubled slashes.
    while (!baseUrl_.empty() && baseUrl_.back() == '/') {
        baseUrl_.pop_back();
    }
}

Promise<HttpResponse> SocialDirectoryClient::Send(Engine::HttpMethod method, const std::string& path,
                                                  const std::string& body) {
    Engine::HttpRequest request;
    request.method = method;
    request.url = baseUrl_ + path;
    // The body is used only for a POST; what a GET passes in is ignored.
    if (method == Engine::HttpMethod::Post) {
        request.Header("Content-Type", "application/json");
        request.body = body;
    }
    request.timeoutSeconds = timeoutSeconds_;
    return requests_.Send(std::move(request));
}

Promise<std::string> SocialDirectoryClient::ChooseIdentity(const std::string& provider,
                                                           const std::string& identityPrefsKey,
                                                           const std::string& providerLabel) {
    // A stored id is returned without asking the directory whether it exists. A wrong one shows up
    // later, when Issue is refused.
    std::string chosen = Engine::Prefs::GetString(identityPrefsKey);
    if (!chosen.empty()) {
        return Promise<std::string>::Resolved(chosen);
    }
    return ListIdentities().Then([provider, providerLabel](const std::vector<SocialIdentityInfo>& list) {
        // The first match in the directory's own order wins, so that order decides the default
        // identity.
        for (const auto& identity : list) {
            if (identity.provider == provider) {
                return identity.id;
            }
        }
        throw SocialLoginException("the social directory has no " + providerLabel + " identity");
    });
}

Promise<std::vector<SocialIdentityInfo>> SocialDirectoryClient::ListIdentities() {
    // Copied so that the handler does not need this client, which may be gone when the failure
    // arrives.
    const double timeout = timeoutSeconds_;
    return Send(Engine::HttpMethod::Get, "/auth/social/identities", {})
        .Then(
            [](const HttpResponse& reply) {
                json body = ReadReply(reply);
                std::vector<SocialIdentityInfo> list;
                auto it = body.find("identities");
                // A reply without the array is an error, while an empty array is a valid, empty
                // list.
                if (it == body.end() || !it->is_array()) {
                    throw SocialLoginException("the social directory's reply lacks the identities");
                }
                for (const auto& entry : *it) {
                    // One bad entry does not spoil the list: it is skipped, as is an entry without
                    // a provider or an id. A missing name is accepted and stays empty.
                    if (!entry.is_object()) {
                        continue;
                    }
                    SocialIdentityInfo info{StringOr(entry, "provider"), StringOr(entry, "id"),
                                            StringOr(entry, "name")};
                    if (!info.provider.empty() && !info.id.empty()) {
                        list.push_back(std::move(info));
                    }
                }
                return list;
            },
            [timeout](const std::exception_ptr& failure) -> std::vector<SocialIdentityInfo> {
                // Always throws, so the declared return type only matches the success handler's.
                std::rethrow_exception(TransportFailure(failure, timeout));
            });
}

Promise<SocialTokenGrant> SocialDirectoryClient::Issue(const std::string& provider, const std::string& id,
                                                       const std::string& nonce) {
    json body = {{"provider", provider}, {"id", id}};
    // Left out instead of sent empty, so the directory can tell that no nonce was given.
    if (!nonce.empty()) {
        body["nonce"] = nonce;
    }
    const double timeout = timeoutSeconds_;
    return Send(Engine::HttpMethod::Post, "/auth/social/token", body.dump())
        .Then(
            [provider](const HttpResponse& reply) {
                json body = ReadReply(reply);
                SocialTokenGrant grant;
                grant.provider = provider;
                grant.userId = StringOr(body, "userId");
                grant.name = StringOr(body, "name");
                grant.email = StringOr(body, "email");
                // The token's field depends on the provider: "facebook.com" is read from
                // accessToken, and any other provider from idToken.
                grant.token = StringOr(body, provider == "facebook.com" ? "accessToken" : "idToken");
                if (auto it = body.find("permissions"); it != body.end() && it->is_array()) {
                    for (const auto& p : *it) {
                        if (p.is_string()) {
                            grant.permissions.push_back(p.get<std::string>());
                        }
                    }
                }
                if (auto it = body.find("expiresIn"); it != body.end() && it->is_number()) {
                    double v = it->get<double>();
                    // A negative or otherwise unusable lifetime becomes 0, which the Facebook
                    // login takes as a sign to use its own default.
                    grant.expiresInSeconds = std::isfinite(v) && v > 0 ? v : 0;
                }
                // Only the user id and the token are required. Name, e-mail, permissions and
                // lifetime may be missing, and the providers deal with that.
                if (grant.userId.empty() || grant.token.empty()) {
                    throw SocialLoginException("the social directory's reply lacks the credential");
                }
                return grant;
            },
            [timeout](const std::exception_ptr& failure) -> SocialTokenGrant {
                std::rethrow_exception(TransportFailure(failure, timeout));
            });
}

}  // namespace Tovu::Platform
