#pragma once

#include <memory>

#include "core/variables/BoolVar.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"

namespace Tovu::UI {

// An on/off switch bound to a flag asset. Its target graphic is its own image, which shows `spriteOn` while
// the flag is on and `spriteOff` otherwise: set when the switch is enabled and after each click. A click
// (while interactable) turns the flag over with a notification and, with `autoSave`, stores it in the stored
// settings. The image does not follow changes made elsewhere until the next enable or click. Main thread
// only.
class ToggleView : public Engine::Selectable, public Engine::IPointerClickHandler {
public:
    std::shared_ptr<Core::BoolVar> data;
    std::shared_ptr<Engine::Sprite> spriteOn;
    std::shared_ptr<Engine::Sprite> spriteOff;
    bool autoSave = false;

    void OnPointerClick(Engine::PointerEventData& eventData) override;
    // A click from code: the same as a click while the switch is active and interactable.
    void Press();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Refresh();
};

}  // namespace Tovu::UI
