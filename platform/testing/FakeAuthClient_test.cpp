// The in-memory sign-in client behaves as the service does where the layers above look.
#include "platform/testing/FakeAuthClient.h"

#include <gtest/gtest.h>

#include "platform/auth/AuthException.h"

namespace Tovu::Platform::Testing {
namespace {

// Two accounts take part: signing in with fb_a creates fake-uid-1, and the guest that follows
// becomes fake-uid-2.
TEST(FakeAuthClientTest, LinkRefusesAnotherAccountsIdentityWith10AndASecondProviderWith15) {
    FakeAuthClient auth;
    auth.AddIdentity("facebook.com", "fb-token-a", "fb_a", "Alice");
    auth.AddIdentity("facebook.com", "fb-token-b", "fb_b", "Bob");
    std::string owner = auth.SignInWithCredential(AuthCredential::Facebook("fb-token-a")).value().user.uid;
    auth.SignOut();
    AuthResult guest = auth.SignInAnonymously().value();
    EXPECT_TRUE(guest.isNewUser);
    EXPECT_NE(guest.user.uid, owner);

    // The refusal leaves the guest unchanged, which is why the next link can still succeed on it.
    auto inUse = auth.LinkWithCredential(AuthCredential::Facebook("fb-token-a"));
    EXPECT_EQ(AuthErrorCodeOf(inUse.error()), AuthErrorCode::kCredentialAlreadyInUse);
    // The code is read from the outer failure, while the AuthException is expected as its inner
    // exception.
    EXPECT_TRUE(Engine::IsException<AuthException>(Engine::InnerOf(inUse.error())));
    AuthResult linked = auth.LinkWithCredential(AuthCredential::Facebook("fb-token-b")).value();
    EXPECT_EQ(linked.user.uid, guest.user.uid);
    EXPECT_FALSE(auth.currentUser()->isAnonymous);
    // The guest had no display name, so linking took over the one of the identity.
    EXPECT_EQ(auth.currentUser()->displayName, "Bob");
    // The guest now owns fb_b, so the ownership check passes and the already linked provider is
    // what refuses.
    EXPECT_EQ(AuthErrorCodeOf(auth.LinkWithCredential(AuthCredential::Facebook("fb-token-b")).error()),
              AuthErrorCode::kProviderAlreadyLinked);
    // Signing in with the linked identity reaches the former guest.
    auth.SignOut();
    EXPECT_EQ(auth.SignInWithCredential(AuthCredential::Facebook("fb-token-b")).value().user.uid,
              guest.user.uid);
}

// Also shows that a plain request repeats the cached token.
TEST(FakeAuthClientTest, FailNextFailsOneCallAndTokensRenewOnlyWhenForced) {
    FakeAuthClient auth;
    EXPECT_EQ(AuthErrorCodeOf(auth.GetIdToken().error()), AuthErrorCode::kNoSignedInUser);
    auth.SignInAnonymously();
    std::string first = auth.GetIdToken().value();
    EXPECT_EQ(auth.GetIdToken().value(), first);
    EXPECT_NE(auth.GetIdToken(true).value(), first);
    auth.FailNext(AuthErrorCode::kTimeout);
    // The armed failure takes this call only; the next one finds the forced token still cached.
    auto failed = auth.GetIdToken();
    EXPECT_TRUE(Engine::IsException<AuthTimeoutException>(failed.error()));
    EXPECT_TRUE(auth.GetIdToken().IsResolved());
    // The first request and the forced one issued tokens. The rejected requests and the cached
    // answers did not.
    EXPECT_EQ(auth.idTokensIssued(), 2);
    auth.DeleteUser();
    EXPECT_EQ(auth.currentUser(), nullptr);
}

}  // namespace
}  // namespace Tovu::Platform::Testing
