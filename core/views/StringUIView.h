#pragma once

#include <memory>

#include "core/variables/StringVar.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

// A text that copies a text asset every frame (so it needs no notification). Without its asset or its text
// it shows nothing. Main thread only.
class StringUIView : public Engine::Behaviour {
public:
    std::shared_ptr<Core::StringVar> message;
    // The text on the same object, taken when the view wakes.
    Engine::Ref<Engine::Text> uiText;

protected:
    void Awake() override { uiText = GetComponent<Engine::Text>(); }
    void Update() override {
        // Only a changed text is written: setting a text lays it out again.
        if (Engine::Text* text = uiText.Get(); text != nullptr && message && text->text() != message->value) {
            text->set_text(message->value);
        }
    }
};

}  // namespace Tovu::UI
