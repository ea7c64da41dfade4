/*
 * Checks that a text view copies its asset on each frame and leaves things alone when either side
 * is missing. The tests change the asset and then tick, because the copy happens in the view's
 * Update.
 */
#include "core/views/StringUIView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/variables/StringVar.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {
namespace {

TEST(StringUIViewTest, CopiesTheTextEveryFrameWithoutANotification) {
    Engine::EngineHarness h;
    h.scene();
    auto name = std::make_shared<Core::StringVar>(std::string("Guest"));
    Engine::GameObject* o = Engine::GameObject::CreateUI("Name", nullptr);
    // Added before the view, which binds the text on its own object when it wakes.
    auto* text = o->AddComponent<Engine::Text>();
    auto* view = o->AddComponent<StringUIView>();
    view->message = name;
    EXPECT_EQ(view->uiText.Get(), text);
    h.Tick();
    EXPECT_EQ(text->text(), "Guest");
    name->SetValue("Player 7");
    // SetValue alone leaves the label as it was; the new value arrives with the next tick.
    EXPECT_EQ(text->text(), "Guest");
    h.Tick();
    EXPECT_EQ(text->text(), "Player 7");
    EXPECT_EQ(name->Updated.Count(), 0u) << "the view needs no subscription";
}

TEST(StringUIViewTest, WithoutItsAssetOrTextItShowsNothing) {
    Engine::EngineHarness h;
    h.scene();
    Engine::GameObject* o = Engine::GameObject::CreateUI("Name", nullptr);
    auto* text = o->AddComponent<Engine::Text>();
    // This view gets no asset, so the authored text must survive the frames.
    text->set_text("authored");
    o->AddComponent<StringUIView>();
    auto* bare = Engine::GameObject::CreateUI("Bare", nullptr)->AddComponent<StringUIView>();
    // The opposite case: an asset but no text on the object, which must pass without a report.
    bare->message = std::make_shared<Core::StringVar>(std::string("x"));
    h.RunFrames(2);
    EXPECT_EQ(text->text(), "authored");
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::UI
