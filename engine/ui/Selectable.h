#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIBehaviour.h"

namespace Tovu::Engine {

// Base of the controls that take presses (buttons, toggles, input fields). A control is interactable when
// its own flag is on and every canvas group above it lets it be; while it is not, it ignores presses and
// shows its disabled look. With the ColorTint transition its target graphic (by default the graphic on its
// own object, taken when it wakes) is tinted by its state; the tint is a multiplier over the graphic's own
// colour. Subclasses that override Awake, OnEnable or OnDisable call these versions.
class Selectable : public UIBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
    struct ColorBlock {
        Color normalColor{1, 1, 1, 1};
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
        Color pressedColor{0.784f, 0.784f, 0.784f, 1};
        Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
        float colorMultiplier = 1;
    };

    bool interactable() const { return interactable_; }
    void set_interactable(bool on);
    // Its own flag and the canvas groups above it.
    bool IsInteractable() const;

    Graphic* targetGraphic() const { return targetGraphic_.Get(); }
    void set_targetGraphic(Graphic* graphic);
    Transition transition() const { return transition_; }
    void set_transition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void set_colors(const ColorBlock& colors);

    SelectionState currentSelectionState() const;
    bool isPointerDown() const { return isPointerDown_; }
    bool isPointerInside() const { return isPointerInside_; }

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override {}
    void OnDeselect() override {}

    // Brings the target graphic's tint in line with the state; the UI step does this every frame.
    void RefreshVisual();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    bool isPointerDown_ = false;
    bool isPointerInside_ = false;
};

}  // namespace Tovu::Engine
