/*
 * Runs the badge against a real user model and animator, changing only the gold and the icon
 * promise. The fixture's three buildings are priced so that each amount of gold gives a known
 * count, and the tests compare that count, the badge's visibility and the animator's state after a
 * frame. Disabling and re-enabling the root replays what the badge does when it appears.
 */
#include "covel/build/BuildAvailableNotification.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/testing/TestLogCapture.h"
#include "engine/anim/AnimatorController.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Covel {
namespace {

// The trigger starts a 0.4 s highlight that returns to idle by itself, so the state tells whether
// a trigger was just taken.
constexpr const char* kController = R"({
  "parameters": [{"name": "highlight", "type": "Trigger"}],
  "layers": [{"defaultState": "idle", "states": [
    {"name": "idle", "loop": true,
     "transitions": [{"to": "highlight", "conditions": [{"parameter": "highlight", "mode": "If"}]}]},
    {"name": "highlight", "length": 0.4, "transitions": [{"to": "idle", "exitTime": 1}]}
  ]}]
})";

Data::BuildingData Building(const std::string& type, int progress, std::int64_t cost) {
    Data::BuildingData b;
    b.type = type;
    b.progress = progress;
    b.maxProgress = 4;
    b.upgradeCost = cost;
    return b;
}

class BuildAvailableNotificationTest : public ::testing::Test {
protected:
    BuildAvailableNotificationTest() {
        User::CovelData covel;
        covel.id = "1";
        // With 150 gold only the farm at 100 counts: the house costs 300, and the ship, though
        // cheap at 50, is already at its maximum of 4.
        covel.buildingsState = {Building("farm", 1, 100), Building("house", 2, 300), Building("ship", 4, 50)};
        user->covelConfig->value = covel;
        user->gold->value = 150;  // the farm only
        h.scene();
        Engine::SceneManager::BuildScope build;
        root = Engine::UiFactory::CreateCanvas("Canvas")->gameObject();
        Engine::GameObject* badge = Engine::GameObject::CreateUI("Badge", root->transform());
        count = Engine::UiFactory::CreateText("Count", badge->transform(), "");
        holder = Engine::GameObject::CreateUI("IconHolder", root->transform());
        animator = badge->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kController));
        notification = root->AddComponent<BuildAvailableNotification>();
        notification->userModel = user;
        notification->upgradeCountBadge = Engine::Ref<Engine::Text>(count);
        notification->animator = Engine::Ref<Engine::Animator>(animator);
        notification->gold = user->gold;
        notification->buildIndicatorIconHolder = Engine::Ref<Engine::Transform>(holder->transform());
        // The lambda reads the member when it is called, so a test can swap the promise before
        // enabling the badge again.
        notification->loadIcon = [this] { return icon; };
    }
    // The animator's state after the frame in which a trigger would be taken.
    std::string StateAfterFrame() {
        h.Tick();
        const std::string name = animator->GetCurrentStateName(0);
        // Keeps what follows the last dot; without a dot, npos + 1 wraps to 0 and the whole name
        // stays.
        return name.substr(name.rfind('.') + 1);
    }

    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    std::shared_ptr<User::UserModel> user = std::make_shared<User::UserModel>();
    Engine::Promise<std::shared_ptr<Engine::Sprite>> icon =
        Engine::Promise<std::shared_ptr<Engine::Sprite>>::Resolved(
            Engine::Sprite::Placeholder("icon", {40, 40}));
    Engine::GameObject* root = nullptr;
    Engine::GameObject* holder = nullptr;
    Engine::Text* count = nullptr;
    Engine::Animator* animator = nullptr;
    BuildAvailableNotification* notification = nullptr;
};

TEST_F(BuildAvailableNotificationTest, TheFirstCountShowsWithoutAHighlightAndLaterChangesHighlight) {
    h.Tick();  // enabled when made: the first count
    EXPECT_EQ(notification->availableBuildingsCount, 1);
    EXPECT_EQ(count->text(), "1");
    EXPECT_TRUE(count->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(StateAfterFrame(), "idle");

    // 500 covers the farm and the house; the finished ship does not count.
    user->gold->SetAndNotify(500);
    EXPECT_EQ(count->text(), "2");
    EXPECT_EQ(StateAfterFrame(), "highlight");
    // Longer than the 0.4 s highlight, so the animator is idle again before the next check.
    h.RunFor(0.5);

    // The same count again is no news.
    user->gold->SetAndNotify(600);
    EXPECT_EQ(StateAfterFrame(), "idle");

    // Nothing affordable: the badge hides (and its animator with it); when it comes back, it highlights.
    user->gold->SetAndNotify(10);
    EXPECT_FALSE(count->transform()->parent()->gameObject()->activeSelf());
    // Exactly the farm's cost is enough.
    user->gold->SetAndNotify(100);
    EXPECT_TRUE(count->transform()->parent()->gameObject()->activeSelf());
    EXPECT_EQ(count->text(), "1");
    EXPECT_EQ(StateAfterFrame(), "highlight");
}

TEST_F(BuildAvailableNotificationTest, TheIconComesFromThePackAndAMissingOneIsOnlyLogged) {
    h.Tick();
    ASSERT_NE(notification->mainIcon(), nullptr);
    EXPECT_EQ(notification->mainIcon()->transform()->parent(), holder->transform());

    // Enabling again makes the badge load its icon a second time, now with a null sprite.
    root->SetActive(false);
    icon = Engine::Promise<std::shared_ptr<Engine::Sprite>>::Resolved(nullptr);
    // Written without a notification: the count of 2 below must come from the recount on enabling.
    user->gold->value = 1000;
    root->SetActive(true);
    h.Tick();
    bool logged = false;
    // The failure goes only to the logger, so the exception's text is searched for in the captured
    // lines.
    for (const std::string& text : capture.AllRawTexts()) {
        logged = logged || text.find(BuildAvailableNotification::kIconMissing) != std::string::npos;
    }
    EXPECT_TRUE(logged);
    EXPECT_EQ(count->text(), "2") << "the count works without its icon";
}

TEST_F(BuildAvailableNotificationTest, TheUserDataHookRecountsAndDisabledBadgesStopHearingTheGold) {
    h.Tick();
    EXPECT_EQ(count->text(), "1");
    root->SetActive(false);
    user->gold->SetAndNotify(1000);
    EXPECT_EQ(count->text(), "1");
    // The hook calls RefreshCount directly and needs no subscription, so it works while the badge
    // is disabled.
    notification->OnUserDataUpdated();
    EXPECT_EQ(count->text(), "2");
}

}  // namespace
}  // namespace Tovu::Covel
