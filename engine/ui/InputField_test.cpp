/*
 * Drives an input field with queued taps, keys and text, and checks its text, focus and events.
 * The fixture puts the field and a button on one canvas without overlap, so a tap at (50, 30)
 * lands on the field and one at (50, 450) on the button. Listeners record every reported value in
 * changes and ends, and the tests compare those lists with what the input should have caused.
 */
#include "engine/ui/InputField.h"

#include "engine/scene/Destroy.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

class InputFieldTest : public UiTesting::UiTest {
protected:
    void SetUp() override {
        auto* canvas = MakeCanvas("C");
        Image* box = MakeBox("Field", canvas->transform(), Rect(0, 0, 300, 60));
        field = box->gameObject()->AddComponent<InputField>();
        label = MakeRect("Text", box->transform(), Rect(0, 0, 300, 60))->AddComponent<Text>();
        // The label and the hint cover the same rectangle as the box; with their raycasts off, the
        // box stays the target of the tap.
        label->set_raycastTarget(false);
        placeholder = MakeRect("Hint", box->transform(), Rect(0, 0, 300, 60))->AddComponent<Text>();
        placeholder->set_text("Your name");
        placeholder->set_raycastTarget(false);
        field->set_textComponent(label);
        field->set_placeholder(placeholder);
        field->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Add([this](const std::string& s) { ends.push_back(s); });
        other = MakeBox("Other", canvas->transform(), Rect(0, 400, 100, 100))
                    ->gameObject()
                    ->AddComponent<Button>();
        h.Tick();
    }
    // The field's listeners write to this fixture's vectors: it goes before they do.
    void TearDown() override { DestroyImmediate(field->gameObject()); }

    // One call is one tick, so a whole string reaches the field in a single update and causes at
    // most one change event.
    void Type(const std::string& s) {
        Input::QueueText(s);
        h.Tick();
    }
    void Key(KeyCode k) {
        Input::QueueKeyPress(k);
        h.Tick();
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* placeholder = nullptr;
    Button* other = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, TappingFocusesAndTypingFills) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text(), "");
    Tap({50, 30});
    EXPECT_TRUE(field->isFocused());
    Type("Ann");
    Type("a");
    EXPECT_EQ(field->text(), "Anna");
    EXPECT_EQ(label->text(), "Anna");
    EXPECT_FALSE(placeholder->enabled());
    // One entry for each tick that changed the text, not for each letter.
    EXPECT_EQ(changes, (std::vector<std::string>{"Ann", "Anna"}));
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "Ann");
}

TEST_F(InputFieldTest, CharacterLimitHoldsForTypedAndAssignedText) {
    field->set_characterLimit(5);
    Tap({50, 30});
    Type("abc");
    // Three of the five places are taken, so only "de" fits and the rest is dropped.
    Type("defgh");
    EXPECT_EQ(field->text(), "abcde");
    // A full field drops the input without touching the text.
    Type("x");
    EXPECT_EQ(field->text(), "abcde");
    field->set_text("0123456789");
    EXPECT_EQ(field->text(), "01234");
    // Limits count characters, not bytes.
    field->set_text("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    // Six two-byte characters went in and five remain, which is ten bytes; a limit in bytes would
    // have cut the third character in half.
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
    field->set_characterLimit(2);
    EXPECT_EQ(field->text(), "\xC3\xA9\xC3\xA9");
}

TEST_F(InputFieldTest, BackspaceRemovesAWholeCharacter) {
    Tap({50, 30});
    Type("a\xE2\x82\xAC");  // a and the euro sign
    // The euro sign is three bytes in UTF-8, so removing a single byte would leave a broken
    // sequence behind.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "a");
}

TEST_F(InputFieldTest, ControlCharactersAndMarkupStayPlain) {
    Tap({50, 30});
    Type("a\nb\tc\x01<b>d</b>");
    // The newline, the tab and the 0x01 byte are gone, while the tags remain as ordinary
    // characters.
    EXPECT_EQ(field->text(), "abc<b>d</b>");
    EXPECT_FALSE(label->richText());
}

TEST_F(InputFieldTest, ReturnAndTappingElsewhereEndTheEdit) {
    Tap({50, 30});
    Type("Bo");
    // Return raises onSubmit and then onEndEdit; the fixture records only the second.
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Bo"}));
    // Typing after the edit has ended must not reach the text, as nothing has given the field
    // focus again.
    Type("x");
    EXPECT_EQ(field->text(), "Bo");

    Tap({50, 30});
    EXPECT_TRUE(field->isFocused());
    Tap({50, 450});  // another control takes the selection
    EXPECT_FALSE(field->isFocused());
    // The second edit changed nothing, yet ending it still reports the current text.
    EXPECT_EQ(ends, (std::vector<std::string>{"Bo", "Bo"}));
    EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), other->gameObject());
}

TEST_F(InputFieldTest, NotInteractableTakesNoText) {
    field->set_interactable(false);
    // ActivateInputField turns the tap down, so the typed text finds no focused field.
    Tap({50, 30});
    Type("x");
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, SetTextWithoutNotifyRaisesNothing) {
    field->SetTextWithoutNotify("quiet");
    EXPECT_EQ(field->text(), "quiet");
    EXPECT_TRUE(changes.empty());
    // Proves that the listener is attached, so the empty list above really means that no event was
    // raised.
    field->set_text("loud");
    EXPECT_EQ(changes, (std::vector<std::string>{"loud"}));
    // Assigning text neither starts nor ends an edit.
    EXPECT_TRUE(ends.empty());
}

}  // namespace
}  // namespace Tovu::Engine
