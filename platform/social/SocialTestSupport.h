/*
 * Gives social sign-in tests one fixture that holds a Facebook client, an Apple client and a
 * sign-in client, all on the HTTP client, clock and local server of LocalServerTest. SetUp builds
 * the three and registers one updater that polls them, and Await and AwaitFailure then settle a
 * promise and check how it ended. The login helpers go through Await and pass the tokens they
 * receive to Remember. TearDown drops the clients before the base fixture shuts down.
 */
#pragma once

// Test support for the social providers: the local server, both providers and a sign-in client, polled
// together. Header only, for *_test.cpp files.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/auth/AuthException.h"
#include "platform/auth/LocalAuthClient.h"
#include "platform/auth/LocalServerTestSupport.h"
#include "platform/auth/Nonce.h"
#include "platform/social/LocalAppleSignIn.h"
#include "platform/social/LocalFacebookClient.h"
#include "platform/social/SocialLoginException.h"

namespace Tovu::Platform::Testing {

using Engine::Prefs;
using Engine::Promise;

// The claims of a JWT, read without checking its signature.
inline json JwtClaims(const std::string& token) {
    // The payload lies between the first two dots. With no dot at all, first + 1 wraps to 0 and
    // the second search also finds nothing, so the check below covers both cases and yields a null
    // json.
    auto first = token.find('.');
    auto second = token.find('.', first + 1);
    if (first == std::string::npos || second == std::string::npos) {
        return json();
    }
    std::string part = token.substr(first + 1, second - first - 1);
    // This is the URL-safe base64 order, where '-' is 62 and '_' is 63.
    static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    int buffer = 0, bits = 0;
    for (char c : part) {
        auto v = kAlphabet.find(c);
        // Padding or a foreign character ends the decoding, and the bytes gathered so far still go
        // to the parser.
        if (v == std::string::npos) {
            break;
        }
        // Each character adds six bits, and a byte leaves once eight are waiting. For "ey" the
        // values are 30 and 50, so the buffer holds 1970; shifted right by the 4 spare bits it
        // gives 123, which is '{'.
        buffer = (buffer << 6) | static_cast<int>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    // With exceptions switched off, text that is not JSON gives a discarded value instead of a
    // throw.
    return json::parse(out, nullptr, false);
}

class SocialProvidersTest : public LocalServerTest {
protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        MakeFacebook();
        MakeApple();
        LocalAuthClientOptions options;
        options.baseUrl = BaseUrl();
        auth_ = std::make_unique<LocalAuthClient>(*http_, clock_, options);
        // The lambda captures the fixture, not the clients, so a client that a test rebuilds with
        // MakeFacebook or MakeApple is polled from then on.
        AddUpdater([this] {
            if (facebook_) {
                facebook_->Update();
            }
            if (apple_) {
                apple_->Update();
            }
            auth_->Update();
        });
    }
    void TearDown() override {
        facebook_.reset();
        apple_.reset();
        auth_.reset();
        LocalServerTest::TearDown();
    }
    void MakeFacebook(std::string baseUrl = {}) {
        LocalFacebookClientOptions options;
        options.baseUrl = baseUrl.empty() ? BaseUrl() : baseUrl;
        // The old client is destroyed before the new one is constructed, so two never exist side
        // by side.
        facebook_.reset();
        facebook_ = std::make_unique<LocalFacebookClient>(*http_, clock_, options);
    }
    void MakeApple(std::string baseUrl = {}) {
        LocalAppleSignInOptions options;
        options.baseUrl = baseUrl.empty() ? BaseUrl() : baseUrl;
        apple_.reset();
        apple_ = std::make_unique<LocalAppleSignIn>(*http_, clock_, options);
    }

    template <class T>
    T Await(const Promise<T>& p) {
        EXPECT_TRUE(Settle(p));
        if (!p.IsResolved()) {
            // The failure is recorded without stopping the test, so T needs a default value to
            // return.
            ADD_FAILURE() << "rejected: " << Engine::DescribeException(p.error());
            return T{};
        }
        return p.value();
    }
    template <class T>
    std::exception_ptr AwaitFailure(const Promise<T>& p) {
        EXPECT_TRUE(Settle(p));
        EXPECT_TRUE(p.IsRejected());
        if (p.IsRejected()) {
            ExpectNoSecretIn(Engine::DescribeException(p.error()));
        }
        return p.error();
    }
    FacebookAccessToken FacebookLogin(std::vector<std::string> permissions = {"public_profile",
                                                                              "user_friends"}) {
        FacebookAccessToken token = Await(facebook_->LogInWithReadPermissions(permissions));
        Remember(token.tokenString);
        return token;
    }
    AppleCredential AppleLogin(const std::string& rawNonce, AppleLoginRequest request = {}) {
        Remember(rawNonce);
        // The request carries the hash, replacing any nonce already set in it; the caller keeps
        // the raw value.
        request.nonce = Nonce::Sha256(rawNonce);
        AppleCredential credential = Await(apple_->LoginWithAppleId(request));
        Remember(credential.idToken);
        Remember(credential.authorizationCode);
        return credential;
    }

    std::unique_ptr<LocalFacebookClient> facebook_;
    std::unique_ptr<LocalAppleSignIn> apple_;
    std::unique_ptr<LocalAuthClient> auth_;
};

}  // namespace Tovu::Platform::Testing
