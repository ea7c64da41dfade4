#pragma once

#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Engine {

// The primary pointer as the event system sees it during one press, handed to every pointer handler.
// Positions are screen pixels from the lower-left corner, as Input reports them. Objects are held as Refs:
// a handler may destroy any of them.
struct PointerEventData {
    Vec2 position;        // now
    Vec2 delta;           // since the previous frame
    Vec2 pressPosition;   // where the press began
    float pressTime = 0;  // unscaled time of the press

    Ref<GameObject> pointerEnter;           // the object the pointer is over (the hit itself)
    Ref<GameObject> pointerPress;           // the object that took the press (and will get up and click)
    Ref<GameObject> rawPointerPress;        // the object hit by the press, handler or not
    Ref<GameObject> pointerDrag;            // the object that takes drags
    Ref<GameObject> pointerCurrentRaycast;  // the topmost hit this frame
    Ref<GameObject> pointerPressRaycast;    // the topmost hit when the press began
    std::vector<Ref<GameObject>> hovered;   // pointerEnter and those of its ancestors that were entered

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;  // an initialize-potential-drag handler may clear it
    int clickCount = 0;
    float clickTime = 0;

    // A handler may mark the event as used; the toolkit itself does not look at it.
    bool used = false;
    void Use() { used = true; }

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace Tovu::Engine
