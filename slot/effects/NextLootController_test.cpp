/*
 * Drives the controller by enabling it, changing the model's target and running time, then reads
 * the outcome from the view and the log. Displays are counted by their information lines and
 * picture loads by their warnings, so a test can tell a refresh without a load from one with it.
 */
#include "slot/effects/NextLootController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "engine/time/Time.h"
#include "server/dictionary/RTLNameFix.h"
#include "slot/effects/NextLootTestSupport.h"

namespace Tovu::Slot {
namespace {

const std::string kBob = "https://pics.test/bob.png";
const std::string kAlice = "https://pics.test/alice.png";

class NextLootControllerTest : public Testing::NextLootTest {
protected:
    void Enable(bool on) { controller->gameObject()->SetActive(on); }
};

TEST_F(NextLootControllerTest, TheFirstDisplayComesOneRealSecondAfterTheFirstEnableAndLaterOnesAtOnce) {
    // At a quarter of normal speed, one second of scaled time would take four real ones; a display
    // within 1.1 s therefore proves the delay ignores the time scale.
    Tovu::Testing::ScopedGlobal<float> slow(&Engine::Time::set_timeScale, 0.25f, 1.f);
    SetTarget("Bob", kBob, 1250000, false);
    Enable(true);
    h.RunFor(0.9);
    EXPECT_EQ(Shows(), 0);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    h.RunFor(0.2);
    EXPECT_EQ(Shows(), 1);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_EQ(view->nextLootAmount->text(), "1,250,000");
    EXPECT_EQ(view->nextLootName->text(), "Bob");
    ASSERT_NE(view->nextLootImage->sprite(), nullptr);
    // The load fails without an image cache, so the placeholder is what the image ends up with.
    EXPECT_EQ(view->nextLootImage->sprite()->texture(), placeholder);
    EXPECT_EQ(Loads(), 1);
    EXPECT_EQ(Triggers(), std::vector<std::string>{"enter"});

    Enable(false);
    Enable(true);
    // No time is run between the enable and this check: with a target cached, OnEnable shows it
    // directly, and the unchanged address adds no load.
    EXPECT_EQ(Shows(), 2);
    EXPECT_EQ(Loads(), 1);
}

TEST_F(NextLootControllerTest, DisablingWithinTheFirstSecondCancelsThePendingDisplay) {
    SetTarget("Bob", kBob, 100, false);
    Enable(true);
    h.RunFor(0.5);
    Enable(false);
    // Together with the 0.5 s above this passes the one-second mark, so a call that survived the
    // disable would have shown by now.
    h.RunFor(1.5);
    EXPECT_EQ(Shows(), 0);
    // Nothing was shown yet: the next enable waits its second again.
    Enable(true);
    h.RunFor(0.9);
    EXPECT_EQ(Shows(), 0);
    h.RunFor(0.2);
    EXPECT_EQ(Shows(), 1);
}

TEST_F(NextLootControllerTest, ANewTargetWithTheSamePictureIsNotReloadedAndTheNamePicksTheTrigger) {
    SetTarget("Bob", kBob, 100, false);
    Enable(true);
    h.RunFor(1.1);
    EXPECT_EQ(Triggers(), std::vector<std::string>{"enter"});
    EXPECT_EQ(Loads(), 1);
    // With the sprite cleared, a reload would put the placeholder back; finding it still null
    // below confirms that none took place.
    view->nextLootImage->set_sprite(nullptr);

    SetTarget("Robert", kBob, 200, true);
    EXPECT_EQ(Triggers(), std::vector<std::string>{"replace"});
    EXPECT_EQ(view->nextLootName->text(), "Robert");
    EXPECT_EQ(view->nextLootAmount->text(), "200");
    EXPECT_EQ(Loads(), 1);
    EXPECT_EQ(view->nextLootImage->sprite(), nullptr);

    // Name and address are unchanged and only the amount moves from 200 to 300, which gives "idle"
    // and no load.
    SetTarget("Robert", kBob, 300, true);
    EXPECT_EQ(Triggers(), std::vector<std::string>{"idle"});
    EXPECT_EQ(view->nextLootAmount->text(), "300");
    EXPECT_EQ(Loads(), 1);

    SetTarget("Alice", kAlice, 300, true);
    EXPECT_EQ(Triggers(), std::vector<std::string>{"replace"});
    EXPECT_EQ(Loads(), 2);
    ASSERT_TRUE(controller->cachedNextLootTarget.has_value());
    EXPECT_EQ(controller->cachedNextLootTarget->profileImageUrl, kAlice);
}

TEST_F(NextLootControllerTest, TheModelIsHeardOnlyWhileEnabledAndNamesGetTheRightToLeftFix) {
    const std::string hebrew = "\u05e9\u05dc\u05d5\u05dd";
    SetTarget("Bob", kBob, 100, false);
    Enable(true);
    h.RunFor(1.1);
    SetTarget(hebrew, kBob, 100, true);
    EXPECT_EQ(view->nextLootName->text(), Dictionary::RTLNameFix::ApplyRTLFixIfNeeded(hebrew));
    // Makes sure the fix really alters this name; otherwise the check before it would pass without
    // any fix applied.
    EXPECT_NE(view->nextLootName->text(), hebrew);
    Enable(false);
    SetTarget("Carol", kBob, 100, true);
    // The two are the delayed display of "Bob" and the notified one after it; "Carol" came while
    // the controller was disabled and adds none.
    EXPECT_EQ(Shows(), 2);
}

TEST_F(NextLootControllerTest, AFailedRequestIsLoggedAsAnError) {
    controller->OnError(WebRequestException("picture server down"));
    // OnError hands the logger an exception, so the line is filed under Exception and not under
    // Error.
    const std::vector<std::string> errors = capture.Console(Engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("picture server down"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace Tovu::Slot
