// When the state manager writes nothing: a reference missing at sign-in, or while it is unsubscribed.
#include "server/state/StateManager.h"

#include <gtest/gtest.h>

#include "server/messages/LoginRequest.h"
#include "server/messages/LoginResponse.h"
#include "server/messages/SpinRequest.h"
#include "server/messages/SpinResponseData.h"
#include "server/state/StateManagerTest.h"

namespace Tovu::Services {
namespace {

using namespace StateManagerTesting;

TEST(StateManagerTest, ALoginWithAMissingReferenceWritesNothingAndFails) {
    Fixture x;
    x.s().storeModel = nullptr;
    auto promise = x.f.api->LoginGuestUser({});
    x.f.Reply("/login/guest", 200, WithUser());
    EXPECT_TRUE(promise.IsRejected());
    EXPECT_EQ(x.user().gold->value, 7);
}

TEST(StateManagerTest, UnsubscribedItWritesNothing) {
    Fixture x;
    x.s().Unsubscribe();
    x.f.api->Spin({});
    x.f.Reply("/spin", 200, WithUser(kSpinResult));
    EXPECT_EQ(x.user().gold->value, 7);
    x.s().Subscribe();
}

}  // namespace
}  // namespace Tovu::Services
