/*
 * Checks that the balance text follows the model only while the view is enabled, counting the
 * model's listeners to catch a subscription that is left behind or added twice. The fixture starts
 * with an enabled view showing 1250.
 */
#include "slot/views/SpinsBarView.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Text.h"
#include "server/data/UserSpinData.h"
#include "server/models/SpinConfig.h"

namespace Tovu::UI {
namespace {

User::SpinData Spins(int balance) {
    User::SpinData data;
    data.balance = balance;
    data.maxBalance = 50;
    return data;
}

class SpinsBarViewTest : public ::testing::Test {
protected:
    SpinsBarViewTest() : model(std::make_shared<User::SpinConfig>(Spins(1250))) {
        h.scene();
        // The scope holds back waking until the constructor ends, so the first OnEnable already
        // finds the model and the text assigned.
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* o = Engine::GameObject::CreateUI("Spins", nullptr);
        text = o->AddComponent<Engine::Text>();
        view = o->AddComponent<SpinsBarView>();
        view->model = model;
        view->uiText = text;
    }

    // Declared first, so the harness exists before the other members and is destroyed after them.
    Engine::EngineHarness h;
    std::shared_ptr<User::SpinConfig> model;
    Engine::Text* text = nullptr;
    SpinsBarView* view = nullptr;
};

TEST_F(SpinsBarViewTest, ShowsTheBalanceWhenEnabledAndOnEveryChange) {
    EXPECT_EQ(text->text(), "1,250");
    model->SetAndNotify(Spins(1234567));
    EXPECT_EQ(text->text(), "1,234,567");
    model->SetAndNotify(Spins(0));
    EXPECT_EQ(text->text(), "0");
}

TEST_F(SpinsBarViewTest, ADisabledViewLetsGoAndAnEnableShowsTheBalanceAgain) {
    EXPECT_EQ(model->Updated.Count(), 1u);
    view->set_enabled(false);
    EXPECT_EQ(model->Updated.Count(), 0u);
    // This change goes unheard; the 7 appears only because enabling reads the current value again.
    model->SetAndNotify(Spins(7));
    EXPECT_EQ(text->text(), "1,250");
    view->set_enabled(true);
    EXPECT_EQ(text->text(), "7");
    EXPECT_EQ(model->Updated.Count(), 1u);
}

TEST_F(SpinsBarViewTest, WithoutItsModelOrTextItShowsNothing) {
    view->set_enabled(false);
    view->uiText = nullptr;
    // Only the model is checked on enable, so the view still subscribes here and each refresh
    // skips the missing text.
    view->set_enabled(true);
    model->SetAndNotify(Spins(9));
    EXPECT_EQ(text->text(), "1,250");
    // With no model, OnEnable returns before subscribing, and disabling clears an empty set of
    // subscriptions.
    auto* bare = Engine::GameObject::CreateUI("Bare", nullptr)->AddComponent<SpinsBarView>();
    bare->set_enabled(false);
    bare->set_enabled(true);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::UI
