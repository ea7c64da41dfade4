/*
 * Keeps the field's text, focus and events in step. Typed and assigned text both go through
 * Assign, which filters it, cuts it to the limit, updates the visible components and then reports
 * the change. A click, a selection or a direct call gives focus, and DeactivateInputField takes it
 * away and raises onEndEdit. OnUpdateSelected reads the keyboard and does nothing while the field
 * has no focus.
 */
#include "engine/ui/InputField.h"

#include "engine/device/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Utf8.h"

namespace Tovu::Engine {

namespace {
// Keeps printable characters only: typed text never carries line breaks or control codes.
std::string Printable(std::string_view s) {
    std::string out;
    for (char32_t c : Utf8::Decode(s)) {
        // Tests decoded code points, so 0x80 to 0x9F matches control codes and not the inner bytes
        // of UTF-8 characters.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            continue;
        }
        Utf8::Append(out, c);
    }
    return out;
}
}  // namespace

void InputField::set_text(std::string text) {
    Assign(std::move(text), true);
}

void InputField::SetTextWithoutNotify(std::string text) {
    Assign(std::move(text), false);
}

void InputField::Assign(std::string text, bool notify) {
    text = Printable(text);
    if (characterLimit_ > 0) {
        text = Utf8::Truncate(text, static_cast<std::size_t>(characterLimit_));
    }
    // Compared after filtering and cutting, so input that cleans down to the present text raises
    // no event.
    if (text == text_) {
        Refresh();
        return;
    }
    text_ = std::move(text);
    // Comes before the event, so listeners find the label and placeholder already matching the
    // text.
    Refresh();
    if (notify) {
        onValueChanged.Raise(text_);
    }
}

void InputField::set_characterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    if (characterLimit_ > 0 && Utf8::CountCodepoints(text_) > static_cast<std::size_t>(characterLimit_)) {
        Assign(text_, true);
    }
}

void InputField::set_textComponent(Text* text) {
    textComponent_ = Ref<Text>(text);
    Refresh();
}

void InputField::set_placeholder(Graphic* placeholder) {
    placeholder_ = Ref<Graphic>(placeholder);
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent_.Get()) {
        t->set_richText(false);
        t->set_text(text_);
    }
    if (Graphic* p = placeholder_.Get()) {
        p->set_enabled(text_.empty());
    }
}

void InputField::ActivateInputField() {
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    focused_ = true;
    // Skips an object that is already selected, so a call arriving through OnSelect does not
    // select it again.
    if (EventSystem* es = EventSystem::current(); es && es->currentSelectedGameObject() != gameObject()) {
        es->SetSelectedGameObject(gameObject());
    }
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared first, so a listener that deactivates or disables the field does not raise onEndEdit
    // a second time.
    focused_ = false;
    onEndEdit.Raise(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnUpdateSelected() {
    if (!focused_ || !IsActive()) {
        return;
    }
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    std::string next = text_;
    // Backspace acts before text typed in the same update: "ab" with Backspace and "c" becomes
    // "ac", reported as one change.
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        next = Utf8::DropLast(next);
    }
    const std::string& typed = Input::inputString();
    if (!typed.empty()) {
        std::string add = Printable(typed);
        if (characterLimit_ > 0) {
            const std::size_t have = Utf8::CountCodepoints(next);
            const auto limit = static_cast<std::size_t>(characterLimit_);
            // The comparison comes first because the unsigned subtraction would wrap if the text
            // were over the limit.
            add = have >= limit ? std::string() : Utf8::Truncate(add, limit - have);
        }
        next += add;
    }
    if (next != text_) {
        Assign(std::move(next), true);
    }
    // Focus is checked again because an onValueChanged listener may have ended the edit.
    if (Input::GetKeyDown(KeyCode::Return) && focused_) {
        onSubmit.Raise(text_);
        DeactivateInputField();
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

}  // namespace Tovu::Engine
