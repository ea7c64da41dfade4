// The social services' built-in resources as the game ships them: each loads into its service with the
// shared channels and values it names.
#include <gtest/gtest.h>

#include <memory>

#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/testing/EngineHarness.h"
#include "social/services/BragService.h"
#include "social/services/ChallengesService.h"
#include "social/services/DeepLinkBonusLinkService.h"
#include "social/services/ReferrerService.h"

namespace Tovu::Social {
namespace {

class ShippedResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs after the fixture's members are constructed, so this provider is set after
        // the harness exists and is the one the loads below go through. The tests therefore read
        // the JSON files on disk, not resources added in memory.
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    }
    Engine::EngineHarness h;
};

TEST_F(ShippedResourcesTest, EachServiceLoadsFromItsResourceAndSharesByPath) {
    const auto referrer = ReferrerService::Load();
    ASSERT_NE(referrer, nullptr);
    // The null check has to come first: two null pointers compare equal, so without it the
    // comparison below would also pass when neither side had loaded.
    ASSERT_NE(referrer->loginEvent, nullptr);
    // Shared pointers compare by address. An equal copy of the event would fail here, because
    // listeners and senders must meet on the same object.
    EXPECT_EQ(referrer->loginEvent,
              Engine::AssetReference::Shared<Core::Events::GameEventArg>("Events/LoginEvent"));
    // The loaded key is compared with the constant in the code, so the two have to change
    // together.
    EXPECT_EQ(referrer->inviteLink->prefsKey, ReferrerService::kInviteLinkPrefsKey);

    const auto brag = BragService::Load();
    ASSERT_NE(brag, nullptr);
    EXPECT_EQ(brag->dictionaryConfig,
              Engine::AssetReference::Shared<Dictionary::DictionaryConfig>("DictionaryConfig"));

    EXPECT_NE(DeepLinkBonusLinkService::Load(), nullptr);

    const auto challenges = ChallengesService::Load();
    ASSERT_NE(challenges, nullptr);
    EXPECT_NE(challenges->challengesConfigModel, nullptr);
    EXPECT_NE(challenges->challengesStateModel, nullptr);
    EXPECT_NE(challenges->claimableRewardsListModel, nullptr);
    EXPECT_NE(challenges->isSpinning, nullptr);
    EXPECT_NE(challenges->challengeCompleteEvent, nullptr);
    EXPECT_NE(challenges->challengeEndedEvent, nullptr);
    EXPECT_NE(challenges->challengeTimerProgressEvent, nullptr);
    // From here on the values themselves are checked, where the lines above ask only that a
    // reference is set.
    EXPECT_TRUE(challenges->challengeAssetLoader->bundlesActive);
    EXPECT_EQ(challenges->debugBundleId, "");          // the server's challenge, not a debug one
    EXPECT_EQ(ChallengesService::Load(), challenges);  // one object per path
}

}  // namespace
}  // namespace Tovu::Social
