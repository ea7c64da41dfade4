#pragma once

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/ui/Selectable.h"

namespace Tovu::Engine {

class ToggleGroup;

// An on/off control: a click flips isOn (while interactable) and raises onValueChanged with the new value.
// Its `graphic` (a check mark) shows while on. In a group, turning one on turns the others off, and the last
// one on cannot be clicked off unless the group allows it.
class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> onValueChanged{RaisePolicy::Guarded, "Toggle.onValueChanged"};

    bool isOn() const { return isOn_; }
    void set_isOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    Graphic* graphic() const { return graphic_.Get(); }
    void set_graphic(Graphic* g);
    ToggleGroup* group() const { return group_.Get(); }
    void set_group(ToggleGroup* group);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

}  // namespace Tovu::Engine
