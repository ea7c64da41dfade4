#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "engine/time/Clock.h"
#include "platform/auth/IAuthClient.h"

namespace Tovu::Platform {

struct LocalAuthClientOptions {
    // The sign-in service's base address ("http://127.0.0.1:8080"); only http and https.
    std::string baseUrl;
    // Each request to the service, on the client's clock.
    double timeoutSeconds = 10;
    // A cached ID token is renewed this long before it expires (at most half its lifetime).
    double refreshMarginSeconds = 300;
    // The stored setting that keeps the signed-in user across restarts.
    std::string prefsKey = "platform.auth.session";
};

// IAuthClient over HTTP against the local sign-in service ("/auth/..." of the local server).
//
// The signed-in user (uid, provider entries and the refresh token) is kept in stored settings and saved at
// once on every change, so a sign-in survives a restart or a crash. The refresh token is a secret: it goes to
// the stored settings and to the service only, never to a log line or a failure message. ID tokens live in
// memory only and are renewed with the refresh token shortly before they expire; a refresh token the service
// no longer knows signs the user out. Requests started before a sign-out never change the state after it.
//
// Time-outs are measured on the clock given here and checked by Update, which the owner calls once a frame
// beside HttpClient::Poll. The HttpClient and the clock must outlive the client. Main thread only.
class LocalAuthClient final : public IAuthClient {
public:
    // Throws ArgumentException when the base address is not http or https. Reads the stored user.
    LocalAuthClient(Engine::HttpClient& http, const Engine::IClock& clock, LocalAuthClientOptions options);
    // Requests still in flight are cancelled; their promises reject with kCancelled.
    ~LocalAuthClient() override;
    LocalAuthClient(const LocalAuthClient&) = delete;
    LocalAuthClient& operator=(const LocalAuthClient&) = delete;

    const AuthUser* currentUser() const override;
    Engine::Promise<AuthResult> SignInAnonymously() override;
    Engine::Promise<AuthResult> SignInWithCredential(const AuthCredential& credential) override;
    Engine::Promise<AuthResult> LinkWithCredential(const AuthCredential& credential) override;
    Engine::Promise<AuthUser> Reauthenticate(const AuthCredential& credential) override;
    Engine::Promise<std::string> GetIdToken(bool forceRefresh = false) override;
    void SignOut() override;
    Engine::Promise<> DeleteUser() override;

    // Times out requests whose deadline has passed. Call once a frame.
    void Update();

    const LocalAuthClientOptions& options() const;

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace Tovu::Platform
