#pragma once

#include <string>

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace Tovu::Engine {

// A one-line text entry. A press on it selects and focuses it; while focused it takes the text typed
// (Input::inputString), Backspace removes the last character and Return ends the edit (onSubmit, then
// onEndEdit). Selecting anything else, or DeactivateInputField, also ends the edit. characterLimit (code
// points, 0 = none) holds for typed and assigned text alike. onValueChanged is raised on every change of the
// text. The text shows in `textComponent` as typed (markup the player types is not interpreted), and
// `placeholder` shows while the text is empty. Control characters are never taken in.
class InputField : public Selectable, public IPointerClickHandler, public IUpdateSelectedHandler {
public:
    Event<const std::string&> onValueChanged{RaisePolicy::Guarded, "InputField.onValueChanged"};
    Event<const std::string&> onEndEdit{RaisePolicy::Guarded, "InputField.onEndEdit"};
    Event<const std::string&> onSubmit{RaisePolicy::Guarded, "InputField.onSubmit"};

    const std::string& text() const { return text_; }
    void set_text(std::string text);
    void SetTextWithoutNotify(std::string text);
    int characterLimit() const { return characterLimit_; }
    void set_characterLimit(int limit);  // negative counts as 0; a shorter limit cuts the text

    Text* textComponent() const { return textComponent_.Get(); }
    void set_textComponent(Text* text);
    Graphic* placeholder() const { return placeholder_.Get(); }
    void set_placeholder(Graphic* placeholder);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnUpdateSelected() override;

protected:
    void OnDisable() override;

private:
    void Assign(std::string text, bool notify);
    void Refresh();

    std::string text_;
    int characterLimit_ = 0;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

}  // namespace Tovu::Engine
