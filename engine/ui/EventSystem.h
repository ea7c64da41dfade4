#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace Tovu::Engine {

class Canvas;
class GameObject;
class Graphic;

// One graphic under a point, with the objects it belongs to.
struct RaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the graphic's nearest canvas
};

// Turns the primary pointer into UI events, once a frame (see UiSystem for when). The pointer works like a
// touch: it is over something only while it is down.
//   press: enter (the hit object and its ancestors), selection change, down (bubbling to the nearest down
//          handler; the nearest click handler takes the press when there is none), initialize-potential-drag
//          on the nearest drag handler;
//   held:  moving onto another object exits the objects left and enters the new ones; once the pointer has
//          moved pixelDragThreshold pixels from the press, begin-drag and then drag on every move; a drag
//          takes the press away from a different press object (it gets up) and always cancels the click;
//   release: up, click (when the release is over the press object's branch and no drag began), end-drag,
//          then exit of everything entered.
// The topmost hit comes from the canvases in draw order (sorting layer, sorting order, hierarchy, later
// siblings on top); a graphic is hit when it is a raycast target, its canvas groups block raycasts, its
// nearest canvas has a GraphicRaycaster, the point is inside every RectMask2D above it and inside its
// rectangle. The back key is left to whoever reads Input. Every handler call is guarded.
class EventSystem {
public:
    EventSystem();
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The running engine's event system; null when no engine runs.
    static EventSystem* current();

    // Off: no pointer events (a press in progress is dropped without events).
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // How far (screen pixels) the pointer must move from the press before a drag begins.
    int pixelDragThreshold() const { return pixelDragThreshold_; }
    void set_pixelDragThreshold(int pixels) { pixelDragThreshold_ = pixels < 0 ? 0 : pixels; }

    GameObject* currentSelectedGameObject() const { return selected_.Get(); }
    // Deselects the old object and selects the new one (null: nothing selected).
    void SetSelectedGameObject(GameObject* object);

    // Every graphic under the screen point, topmost first.
    std::vector<RaycastHit> RaycastAll(Vec2 screenPosition) const;
    // The topmost object under the screen point, or null.
    GameObject* Raycast(Vec2 screenPosition) const;
    // Whether a UI graphic is under the pointer now.
    bool IsPointerOverGameObject() const;
    // The current press; null while the pointer is up.
    const PointerEventData* pointerEventData() const { return pressActive_ ? &data_ : nullptr; }

    // The frame's work: pointer events, then the update of the selected object.
    void Process();

private:
    void ProcessPress(GameObject* hit, Vec2 position);
    void ProcessMove(GameObject* hit, Vec2 position);
    void ProcessDrag();
    void ProcessRelease(GameObject* hit, Vec2 position);
    void HandlePointerExitAndEnter(GameObject* newEnter);
    void DeselectIfSelectionChanged(GameObject* hit);
    void UpdateSelected();

    bool enabled_ = true;
    int pixelDragThreshold_ = 10;
    bool pressActive_ = false;
    PointerEventData data_;
    Vec2 lastPosition_;
    Ref<GameObject> lastPress_;
    float lastClickTime_ = -1000;
    int clickCount_ = 0;
    Ref<GameObject> selected_;
    bool selecting_ = false;
};

}  // namespace Tovu::Engine
