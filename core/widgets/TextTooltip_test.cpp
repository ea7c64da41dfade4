/*
 * Checks that a tooltip writes its label and hands opening and closing over to its bubble. The
 * fixture puts the bubble and the tooltip on one hidden object with a label below it. The tests
 * then follow the promise that Show returns: it stays pending while the bubble is open and
 * resolves when it has closed.
 */
#include "core/widgets/TextTooltip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/widgets/WidgetsTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {
namespace {

using Core::FormatArgument;

class TextTooltipTest : public Core::UI::Testing::WidgetsTest {
protected:
    TextTooltipTest() {
        Engine::SceneManager::BuildScope build;
        Engine::Image* background =
            Engine::UiFactory::CreateImage("Tooltip", canvas->transform(), Engine::Vec2(200, 80));
        background->gameObject()->AddComponent<Engine::CanvasGroup>()->set_alpha(0);
        bubble = background->gameObject()->AddComponent<InfoBubble>();
        label = Engine::UiFactory::CreateText("Label", background->transform(), "", 24);
        tooltip = background->gameObject()->AddComponent<TextTooltip>();
        tooltip->infoBubble = bubble;
        tooltip->uiText = label;
        // The object is switched off before the build scope ends, so each test starts with a
        // closed bubble that Show has to activate.
        background->gameObject()->SetActive(false);
    }

    InfoBubble* bubble = nullptr;
    Engine::Text* label = nullptr;
    TextTooltip* tooltip = nullptr;
};

TEST_F(TextTooltipTest, ShowWritesTheFormatWithTheValuesAndGivesTheBubblesPromise) {
    tooltip->format = "Super bet up to x{0}";
    Engine::Promise<> closed = tooltip->Show({FormatArgument::Of(10)});
    EXPECT_EQ(label->text(), "Super bet up to x10");
    EXPECT_TRUE(bubble->gameObject()->activeSelf());
    EXPECT_TRUE(closed.IsPending());
    EXPECT_TRUE(closed == bubble->lifeCyclePromise);
    // A delay of zero closes the bubble at once: the promise resolves without a frame being run.
    tooltip->Hide(0);
    EXPECT_TRUE(closed.IsResolved());
}

TEST_F(TextTooltipTest, TheLabelIsWrittenEvenWhenTheBubbleIsAlreadyOpen) {
    tooltip->Show({FormatArgument::Of(5)});
    // The bubble is still open from the first call, so this one gets a promise that is already
    // resolved, yet the label changes from 5 to 7.
    EXPECT_TRUE(tooltip->Show({FormatArgument::Of(7)}).IsResolved());
    EXPECT_EQ(label->text(), "7");
}

TEST_F(TextTooltipTest, ATextTableEntryOnTheLabelWritesItInsteadOfTheFormat) {
    std::vector<std::string> seen;
    tooltip->format = "unused {0}";
    tooltip->formatDictionaryText = [&](Engine::Text& text, const std::vector<FormatArgument>& values) {
        seen.push_back(values.at(0).text);
        text.set_text("from the table: " + values.at(0).text);
    };
    tooltip->Show({FormatArgument::Of(3)});
    EXPECT_EQ(seen, std::vector<std::string>{"3"});
    EXPECT_EQ(label->text(), "from the table: 3");
}

TEST_F(TextTooltipTest, AMalformedFormatShowsAsItStandsAndNoLabelOnlyShowsTheBubble) {
    // The brace is never closed, so the format cannot be parsed.
    tooltip->format = "x{1";
    tooltip->Show({FormatArgument::Of(3)});
    EXPECT_EQ(label->text(), "x{1");
    // The bubble must be closed here, or the next Show would return a resolved promise instead of
    // a pending one.
    tooltip->Hide(0);

    tooltip->uiText = nullptr;
    Engine::Promise<> closed = tooltip->Show({FormatArgument::Of(4)});
    EXPECT_TRUE(closed.IsPending());
    EXPECT_EQ(label->text(), "x{1");
    // Nobody calls Hide this time: the bubble closes by itself within 2.2 seconds.
    h.RunFor(2.2);
    EXPECT_TRUE(closed.IsResolved());
    EXPECT_TRUE(failures.empty());
}

TEST_F(TextTooltipTest, HideWithADelayFadesOut) {
    // Zero keeps the bubble from closing by itself, which would otherwise happen before the delay
    // of 3 seconds is over.
    bubble->autoCloseTime = 0;
    Engine::Promise<> closed = tooltip->Show({FormatArgument::Of(1)});
    tooltip->Hide(3);
    // At 3.1 seconds the delay has passed but the fade still runs; at 3.17 it has finished.
    h.RunFor(3.1);
    EXPECT_TRUE(closed.IsPending());
    h.RunFor(0.07);
    EXPECT_TRUE(closed.IsResolved());
}

}  // namespace
}  // namespace Tovu::UI
