/*
 * Checks the classes that write a variable into a Text: the typed value views, the multiplier
 * ribbon and the two labels. Value views and the ribbon react to Updated, so their results are
 * read right after SetAndNotify. The labels poll, so a frame has to run before their text is read.
 * ViewsTest supplies the harness and the error recorder, and the ribbon and label fixtures build
 * on it. `label` points at the text made last.
 */
#include "core/views/ValueViews.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "core/views/BetMultiplierRibbon.h"
#include "core/views/LabelString.h"
#include "core/views/LabelValue.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/device/Console.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Text.h"

namespace Tovu::Core::UI {
namespace {

using Engine::GameObject;
using Engine::Text;

class ViewsTest : public ::testing::Test {
protected:
    ViewsTest() {
        h.scene();
        // Errors thrown by components reach the console rather than the test, so this handler
        // gathers them as "where: description" for tests to inspect.
        Engine::Console::UnhandledException().Add(
            [this](const std::exception_ptr& e, const std::string& where) {
                failures.push_back(where + ": " + Engine::DescribeException(e));
            });
    }

    // A view on a new object with a label, bound to `data` before it wakes, as a scene builder makes it.
    template <class V, class D>
    V* MakeView(const std::shared_ptr<D>& data, const std::string& format = "") {
        // The scope closes as the function returns, and the view wakes then. Its first write
        // therefore uses the given data and format, and callers can read the label without running
        // a frame.
        Engine::SceneManager::BuildScope build;
        GameObject* o = GameObject::CreateUI("Counter", nullptr);
        // Each call repoints `label` to the new object; views made earlier live on, but their
        // texts are no longer watched.
        label = o->AddComponent<Text>();
        auto* view = o->AddComponent<V>();
        view->data = data;
        view->format = format;
        return view;
    }

    Engine::EngineHarness h;
    Text* label = nullptr;
    std::vector<std::string> failures;
};

TEST_F(ViewsTest, EachKindShowsItsValueTextWithoutAFormatAndTheFormatWithOne) {
    auto gold = std::make_shared<IntVar>(-1250);
    MakeView<IntView>(gold);
    EXPECT_EQ(label->text(), "-1250");
    // N0 groups the digits and drops decimals, so -1250 becomes "-1,250"; the plain view above
    // shows no separator.
    MakeView<IntView>(gold, "Gold: {0:N0}");
    EXPECT_EQ(label->text(), "Gold: -1,250");

    // The value is beyond the 32-bit range, so a narrowing anywhere on the way to the text would
    // show.
    auto xp = std::make_shared<LongVar>(std::int64_t{9000000000});
    MakeView<LongView>(xp);
    EXPECT_EQ(label->text(), "9000000000");

    auto progress = std::make_shared<FloatVar>(1.5f);
    MakeView<FloatView>(progress);
    EXPECT_EQ(label->text(), "1.5");

    auto music = std::make_shared<BoolVar>(true);
    MakeView<BoolView>(music);
    EXPECT_EQ(label->text(), "True");
    music->SetAndNotify(false);
    EXPECT_EQ(label->text(), "False");

    auto name = std::make_shared<StringVar>(std::string("Guest"));
    MakeView<StringView>(name, "Hi {0}!");
    EXPECT_EQ(label->text(), "Hi Guest!");
    name->SetAndNotify("");
    EXPECT_EQ(label->text(), "Hi !");
    MakeView<StringView>(name, "A label");
    EXPECT_EQ(label->text(), "A label") << "a format without a placeholder shows itself";
    // A view passes one argument, number 0, so {1} cannot be filled; the failure must neither
    // throw nor blank the label.
    MakeView<StringView>(name, "{1} broken");
    EXPECT_EQ(label->text(), "{1} broken") << "a format that does not parse shows as it stands";
}

TEST_F(ViewsTest, ADisabledViewKeepsWritingAndAnEnableWritesTheCurrentValueAgain) {
    auto spins = std::make_shared<IntVar>(5);
    auto* view = MakeView<IntView>(spins);
    EXPECT_EQ(label->text(), "5");
    // SetValue stores without raising Updated, while SetAndNotify raises it.
    spins->SetValue(6);
    EXPECT_EQ(label->text(), "5") << "a silent store is not shown";
    // Disabling does not end the subscription, so the 7 below still arrives.
    view->set_enabled(false);
    spins->SetAndNotify(7);
    EXPECT_EQ(label->text(), "7");
    // The silent 8 and the overwritten text leave the enable as the one possible source of the "8"
    // expected below.
    spins->SetValue(8);
    label->set_text("stale");
    view->set_enabled(true);
    EXPECT_EQ(label->text(), "8");
}

TEST_F(ViewsTest, ADestroyedViewUnsubscribes) {
    auto spins = std::make_shared<IntVar>(1);
    auto* view = MakeView<IntView>(spins);
    // Exactly one handler: waking and enabling together must not subscribe twice, or each change
    // would be written twice.
    EXPECT_EQ(spins->Updated.Count(), 1u);
    // Just the component is destroyed. The label remains for the last check, and the variable
    // outlives the view, so a handler left behind would be called on a dead object.
    Engine::DestroyImmediate(view);
    EXPECT_EQ(spins->Updated.Count(), 0u);
    spins->SetAndNotify(2);
    EXPECT_EQ(label->text(), "1");
}

TEST_F(ViewsTest, AViewMayWriteALabelOnAnotherObject) {
    auto spins = std::make_shared<IntVar>(3);
    Text* elsewhere = nullptr;
    {
        Engine::SceneManager::BuildScope build;
        elsewhere = GameObject::CreateUI("Label", nullptr)->AddComponent<Text>();
        // This object has no Text of its own. `uiText` has to be set before the scope closes,
        // because the view writes as it wakes.
        auto* view = GameObject::Create("View", h.scene())->AddComponent<IntView>();
        view->data = spins;
        view->uiText = elsewhere;
        view->format = "{0} left";
    }
    EXPECT_EQ(elsewhere->text(), "3 left");
    spins->SetAndNotify(2);
    EXPECT_EQ(elsewhere->text(), "2 left");
    EXPECT_TRUE(failures.empty());
}

TEST_F(ViewsTest, AViewWithoutItsValueAssetIsReportedAsASceneError) {
    // The missing variable is noticed while the view wakes, so the error is already in `failures`
    // when MakeView returns.
    MakeView<IntView>(std::shared_ptr<IntVar>());
    ASSERT_FALSE(failures.empty());
    EXPECT_NE(failures[0].find("has no value asset"), std::string::npos) << failures[0];
}

// The one state has no transitions, so nothing ever consumes a trigger. A trigger stays set until
// the ribbon clears it, which lets the tests see which ones it leaves pending.
constexpr const char* kRibbonController = R"({
  "parameters": [{"name": "in", "type": "Trigger"}, {"name": "out", "type": "Trigger"},
                 {"name": "change", "type": "Trigger"}, {"name": "other", "type": "Trigger"}],
  "layers": [{"states": [{"name": "idle", "loop": true}]}]
})";

// Wakes a ribbon on a multiplier of 1, the value that counts as hidden. The authored text shows
// whether the ribbon has written anything.
class RibbonTest : public ViewsTest {
protected:
    RibbonTest() {
        multiplier = std::make_shared<IntVar>(1);
        Engine::SceneManager::BuildScope build;
        GameObject* o = GameObject::CreateUI("Ribbon", nullptr);
        label = o->AddComponent<Text>();
        label->set_text("authored");
        animator = o->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kRibbonController));
        ribbon = o->AddComponent<BetMultiplierRibbon>();
        ribbon->data = multiplier;
        ribbon->format = "x{0}";
        ribbon->animator = animator;
        ribbon->inTrigger = "in";
        ribbon->outTrigger = "out";
        ribbon->changeTrigger = "change";
    }
    // Joins the set triggers with commas in a fixed order, so a result with a single name also
    // proves that the others are clear.
    std::string Triggers() const {
        std::string out;
        for (const char* t : {"in", "out", "change", "other"}) {
            if (animator->IsTriggerSet(t)) {
                out += std::string(out.empty() ? "" : ",") + t;
            }
        }
        return out;
    }

    std::shared_ptr<IntVar> multiplier;
    Engine::Animator* animator = nullptr;
    BetMultiplierRibbon* ribbon = nullptr;
};

TEST_F(RibbonTest, ShowsChangesAndHidesWithOneTriggerPendingAtATime) {
    EXPECT_EQ(Triggers(), "") << "1 while hidden does nothing";
    EXPECT_EQ(label->text(), "authored");
    EXPECT_FALSE(ribbon->active);

    // A trigger the ribbon has no name for is pending too. "in" alone afterwards means the ribbon
    // clears all the animator's triggers listed here, not just its own.
    animator->SetTrigger("other");
    multiplier->SetAndNotify(2);
    EXPECT_EQ(Triggers(), "in");
    EXPECT_EQ(label->text(), "x2");
    EXPECT_TRUE(ribbon->active);

    // The ribbon is already active, so a further value above 1 plays "change" instead of "in".
    multiplier->SetAndNotify(3);
    EXPECT_EQ(Triggers(), "change");
    EXPECT_EQ(label->text(), "x3");

    multiplier->SetAndNotify(1);
    EXPECT_EQ(Triggers(), "out");
    EXPECT_EQ(label->text(), "x3") << "hiding keeps the last text";
    EXPECT_FALSE(ribbon->active);

    // The "out" is left from the step before; a second 1 neither sets nor clears anything.
    multiplier->SetAndNotify(1);
    EXPECT_EQ(Triggers(), "out") << "1 while hidden changes nothing";
}

TEST_F(RibbonTest, AfterBeingDisabledTheNextValuePlaysTheInTrigger) {
    multiplier->SetAndNotify(2);
    // Disabling resets `active` but keeps the subscription. The 5 therefore reaches a ribbon that
    // is still disabled and counts as a first show, so "in" replaces the earlier trigger instead
    // of "change".
    ribbon->set_enabled(false);
    EXPECT_FALSE(ribbon->active);
    multiplier->SetAndNotify(5);
    EXPECT_EQ(Triggers(), "in");
    EXPECT_EQ(label->text(), "x5");
}

// Builds labels that compare their variable each frame, with no need for a notification.
class LabelsTest : public ViewsTest {
protected:
    template <class L, class V>
    L* MakeLabel(const std::shared_ptr<V>& var, const std::string& format = "{0}") {
        Engine::SceneManager::BuildScope build;
        GameObject* o = GameObject::CreateUI("Label", nullptr);
        label = o->AddComponent<Text>();
        auto* l = o->AddComponent<L>();
        l->var = var;
        l->format = format;
        return l;
    }
};

TEST_F(LabelsTest, LabelValueShowsValuePlusOffsetOnlyWhenTheValueChanged) {
    auto level = std::make_shared<IntVar>(0);
    MakeLabel<LabelValue>(level, "Level {0}");
    h.Tick();
    EXPECT_EQ(label->text(), "Level 1") << "the default offset shows 0 as 1";
    // Foreign text serves as a probe: it survives as long as the label does not write.
    label->set_text("untouched");
    h.RunFrames(3);
    EXPECT_EQ(label->text(), "untouched") << "an unchanged value is not written again";
    level->SetValue(4);
    h.Tick();
    EXPECT_EQ(label->text(), "Level 5") << "a silent store is seen by the poll";
}

TEST_F(LabelsTest, LabelValueNeverShowsTheLargestIntAndDoesNotOverflow) {
    // With this value the label writes nothing, even on its first frames, so the authored text
    // stays.
    auto level = std::make_shared<IntVar>(INT_MAX);
    auto* l = MakeLabel<LabelValue>(level);
    label->set_text("authored");
    h.RunFrames(2);
    EXPECT_EQ(label->text(), "authored");
    level->SetValue(INT_MAX - 1);
    // 2147483646 + 5 = 2147483651 lies above INT_MAX, so the sum has to be made in a wider type
    // than int.
    l->offset = 5;
    h.Tick();
    EXPECT_EQ(label->text(), "2147483651");
}

TEST_F(LabelsTest, LabelStringWritesTheFormattedTextOnEachChange) {
    auto name = std::make_shared<StringVar>(std::string("Ann"));
    MakeLabel<LabelString>(name, "by {0}");
    h.Tick();
    EXPECT_EQ(label->text(), "by Ann");
    // The same probe as for LabelValue: an unchanged string is not written again, and the silent
    // change below is.
    label->set_text("untouched");
    h.Tick();
    EXPECT_EQ(label->text(), "untouched");
    name->SetValue("Bo");
    h.Tick();
    EXPECT_EQ(label->text(), "by Bo");
}

}  // namespace
}  // namespace Tovu::Core::UI
