/*
 * Once a frame, Process reads the pointer, raycasts through the canvases and passes the hit to the
 * press, move, drag and release steps, which reach components through ExecuteEvents. These steps
 * share data_, which handlers get by reference, so what a handler writes there is seen by the
 * steps after it. pressActive_ marks a press in progress and decides whether move, drag and
 * release run at all. A handler may destroy objects or turn the system off, so objects are kept as
 * Ref across calls, read again after them, and the hit is looked up afresh.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/device/Console.h"
#include "engine/device/Input.h"
#include "engine/scene/CallbackGuard.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace Tovu::Engine {

namespace {
// Measured from press to press, not from release to press; the gap must be strictly shorter than
// this.
constexpr float kDoubleClickSeconds = 0.3f;

GameObject* Parent(GameObject* o) {
    Transform* p = o->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// The walk starts at the objects themselves, so the result may be a or b. With List above Item1
// and Item2, going from Item1 to Item2 gives List, which then gets neither exit nor enter. Null
// when either object is null or they share no ancestor.
GameObject* FindCommonRoot(GameObject* a, GameObject* b) {
    for (GameObject* x = a; x; x = Parent(x)) {
        for (GameObject* y = b; y; y = Parent(y)) {
            if (x == y) {
                return x;
            }
        }
    }
    return nullptr;
}

// Looks only at the canvas's own object, so a raycaster on an outer canvas does not make the
// graphics of a nested one hittable.
bool HasRaycaster(const Canvas* canvas) {
    if (!canvas) {
        return false;
    }
    for (GraphicRaycaster* r : canvas->gameObject()->GetComponents<GraphicRaycaster>()) {
        if (r->enabled() && r->IsAlive()) {
            return true;
        }
    }
    return false;
}
}  // namespace

EventSystem::EventSystem() = default;
EventSystem::~EventSystem() = default;

EventSystem* EventSystem::current() {
    UiSystem* ui = UiSystem::Current();
    return ui ? &ui->eventSystem() : nullptr;
}

// Objects still hovered get no exit. The selection and the click counting live outside data_ and
// are kept. Turned on again with the pointer still held, the system waits for the next pointer
// down, because pressActive_ is false.
void EventSystem::set_enabled(bool on) {
    if (enabled_ == on) {
        return;
    }
    enabled_ = on;
    if (!on) {
        pressActive_ = false;
        data_ = PointerEventData{};
    }
}

std::vector<RaycastHit> EventSystem::RaycastAll(Vec2 screenPosition) const {
    std::vector<RaycastHit> hits;
    UiSystem* ui = UiSystem::Existing();
    if (!ui) {
        return hits;
    }
    const Vec2 point = RectTransformUtility::ScreenToCanvas(screenPosition);
    for (Canvas* canvas : ui->SortedCanvases()) {
        CanvasTraversal::Visit(*canvas, [&](const GraphicVisit& v) {
            // The raycaster is looked up on v.canvas, the canvas nearest to the graphic, which
            // need not be the one being visited.
            if (!v.graphic->raycastTarget() || !v.group.blocksRaycasts || !HasRaycaster(v.canvas)) {
                return;
            }
            if (v.clipped && !v.clip.Contains(point)) {
                return;
            }
            bool inside = false;
            // If the graphic's test throws, inside stays false and the graphic counts as missed.
            InvokeGuarded(*v.graphic, "Raycast", [&] { inside = v.graphic->Raycast(point); });
            if (inside) {
                hits.push_back(RaycastHit{v.graphic->gameObject(), v.graphic, v.canvas});
            }
        });
    }
    // Graphics are collected in draw order, bottom first; callers rely on the topmost being at the
    // front.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::Raycast(Vec2 screenPosition) const {
    std::vector<RaycastHit> hits = RaycastAll(screenPosition);
    return hits.empty() ? nullptr : hits.front().gameObject;
}

// Raycasts afresh at the pointer's position, whether or not it is down, so this can be true while
// no object has been entered.
bool EventSystem::IsPointerOverGameObject() const {
    return Raycast(Input::pointerPosition()) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    // A select or deselect handler that tries to change the selection again is refused with an
    // error instead of recursing.
    if (selecting_) {
        Console::Error("EventSystem.SetSelectedGameObject: called while a selection change is in progress");
        return;
    }
    GameObject* old = selected_.Get();
    if (old == object) {
        return;
    }
    selecting_ = true;
    // Stored before the handlers run, so OnDeselect already sees the new object as the current
    // selection.
    selected_ = Ref<GameObject>(object);
    ExecuteEvents::Execute<IDeselectHandler>(old, "OnDeselect", [](IDeselectHandler& h) { h.OnDeselect(); });
    ExecuteEvents::Execute<ISelectHandler>(object, "OnSelect", [](ISelectHandler& h) { h.OnSelect(); });
    // Reached even when a handler throws, because ExecuteEvents guards each call. An exception
    // escaping before this line would leave selecting_ true and block later selection changes.
    selecting_ = false;
}

// A press over nothing, or over a branch without a select handler, gives a null handler and so
// clears the selection.
void EventSystem::DeselectIfSelectionChanged(GameObject* hit) {
    GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    if (handler != selected_.Get()) {
        SetSelectedGameObject(handler);
    }
}

void EventSystem::HandlePointerExitAndEnter(GameObject* newEnter) {
    PointerEventData& d = data_;
    GameObject* oldEnter = d.pointerEnter.Get();
    // With nothing on one side there is no common ancestor to spare, so everything still hovered
    // exits. This also covers an entered object that was destroyed: its surviving ancestors still
    // get their exit.
    if (!newEnter || !oldEnter) {
        // The list is taken out of data_ first, so exit handlers see hovered empty and cannot
        // disturb the loop.
        std::vector<Ref<GameObject>> hovered = std::move(d.hovered);
        d.hovered.clear();
        for (const auto& h : hovered) {
            ExecuteEvents::Execute<IPointerExitHandler>(h.Get(), "OnPointerExit",
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
        }
        if (!newEnter) {
            d.pointerEnter = nullptr;
            return;
        }
        oldEnter = nullptr;
    }
    if (oldEnter == newEnter) {
        return;
    }
    Ref<GameObject> enterRef(newEnter);
    GameObject* common = FindCommonRoot(oldEnter, newEnter);
    if (oldEnter) {
        std::vector<GameObject*> leaving;
        for (GameObject* t = oldEnter; t && t != common; t = Parent(t)) {
            leaving.push_back(t);
        }
        // The chain is walked before any handler runs and then held as Refs, since a handler may
        // destroy or reparent objects in it.
        std::vector<Ref<GameObject>> leavingRefs(leaving.begin(), leaving.end());
        for (const auto& t : leavingRefs) {
            ExecuteEvents::Execute<IPointerExitHandler>(t.Get(), "OnPointerExit",
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            std::erase_if(d.hovered, [&](const Ref<GameObject>& h) { return h.Raw() == t.Raw(); });
        }
    }
    // The exit handlers just called may have destroyed the object about to be entered.
    if (!enterRef.IsAlive()) {
        d.pointerEnter = nullptr;
        return;
    }
    d.pointerEnter = enterRef;
    std::vector<GameObject*> entering;
    // Stops below the common ancestor, which is still hovered. Moving from a child to its own
    // parent makes the parent the common ancestor, so nothing is entered.
    for (GameObject* t = newEnter; t && t != common; t = Parent(t)) {
        entering.push_back(t);
    }
    std::vector<Ref<GameObject>> enteringRefs(entering.begin(), entering.end());
    for (const auto& t : enteringRefs) {
        if (!t.IsAlive()) {
            continue;
        }
        ExecuteEvents::Execute<IPointerEnterHandler>(t.Get(), "OnPointerEnter",
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        d.hovered.push_back(t);
    }
}

void EventSystem::ProcessPress(GameObject* hit, Vec2 position) {
    // Starting from empty data means pointerEnter is null, so the whole chain above the hit is
    // entered. Click counting needs memory across presses and is kept in members of its own.
    data_ = PointerEventData{};
    PointerEventData& d = data_;
    Ref<GameObject> hitRef(hit);
    d.position = position;
    d.pressPosition = position;
    d.pressTime = static_cast<float>(Time::unscaledTime());
    d.eligibleForClick = true;
    d.pointerCurrentRaycast = hitRef;
    d.pointerPressRaycast = hitRef;
    lastPosition_ = position;
    pressActive_ = true;

    HandlePointerExitAndEnter(hitRef.Get());
    // Runs before the down event, so down handlers already see the new selection.
    DeselectIfSelectionChanged(hitRef.Get());

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hitRef.Get(), "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    if (!pressed) {
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hitRef.Get());
    }
    const float now = d.pressTime;
    // Presses on one object at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1: the gap of 0.2 is short
    // enough, that of 0.4 is not. Each press restarts the interval, so a quick series goes on to 3
    // and beyond.
    if (pressed && pressed == lastPress_.Get() && now - lastClickTime_ < kDoubleClickSeconds) {
        ++clickCount_;
    } else {
        clickCount_ = 1;
    }
    lastClickTime_ = now;
    lastPress_ = Ref<GameObject>(pressed);
    d.clickCount = clickCount_;
    d.clickTime = now;
    d.pointerPress = Ref<GameObject>(pressed);
    d.rawPointerPress = hitRef;

    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hitRef.Get());
    d.pointerDrag = Ref<GameObject>(drag);
    if (drag) {
        // Goes only to the drag object itself and does not bubble to its ancestors.
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, "OnInitializePotentialDrag",
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

// Also runs in the frame of the press, where lastPosition_ equals position and delta is therefore
// zero.
void EventSystem::ProcessMove(GameObject* hit, Vec2 position) {
    PointerEventData& d = data_;
    d.position = position;
    d.delta = position - lastPosition_;
    lastPosition_ = position;
    d.pointerCurrentRaycast = Ref<GameObject>(hit);
    if (hit != d.pointerEnter.Get()) {
        HandlePointerExitAndEnter(hit);
    }
}

void EventSystem::ProcessDrag() {
    PointerEventData& d = data_;
    if (!d.pointerDrag.Get()) {
        return;
    }
    if (!d.dragging) {
        const Vec2 moved = d.position - d.pressPosition;
        const float threshold = static_cast<float>(pixelDragThreshold_);
        // Squared lengths avoid a square root. With a threshold of 10, a move of (5, 0) gives 25
        // against 100 and waits, while (12, 0) gives 144 and starts the drag. Exactly 10 pixels is
        // enough, and a threshold of 0 starts it without any movement.
        if (!d.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(d.pointerDrag.Get(), "OnBeginDrag",
                                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            // Set after the call, so OnBeginDrag still sees dragging as false.
            d.dragging = true;
            d.eligibleForClick = false;
        }
    }
    if (!d.dragging) {
        return;
    }
    // When the same object takes both press and drag, the press stays and its up comes at release.
    // Otherwise the up falls between begin-drag and the first drag, and clearing pointerPress
    // keeps ProcessRelease from sending another.
    if (d.pointerPress.Raw() && d.pointerPress.Raw() != d.pointerDrag.Raw()) {
        // The drag takes the press away.
        ExecuteEvents::Execute<IPointerUpHandler>(d.pointerPress.Get(), "OnPointerUp",
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    if (d.IsPointerMoving()) {
        ExecuteEvents::Execute<IDragHandler>(d.pointerDrag.Get(), "OnDrag",
                                             [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::ProcessRelease(GameObject* hit, Vec2 position) {
    PointerEventData& d = data_;
    Ref<GameObject> hitRef(hit);
    d.position = position;
    GameObject* press = d.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(press, "OnPointerUp",
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hitRef.Get());
    // Read again because the up handler may have destroyed the press object or changed the event
    // data.
    press = d.pointerPress.Get();
    // The press object must itself be the nearest click handler above the release point. A child
    // that took the down event without handling clicks yields no click, even if its parent handles
    // them.
    if (press && press == clickHandler && d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press, "OnPointerClick",
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging && d.pointerDrag.Get()) {
        ExecuteEvents::Execute<IEndDragHandler>(d.pointerDrag.Get(), "OnEndDrag",
                                                [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.dragging = false;
    d.pointerDrag = nullptr;
    // Comes after the press and drag fields are cleared, so exit handlers see no press.
    // pressActive_ is still true, so the event data stays readable through pointerEventData until
    // they finish.
    HandlePointerExitAndEnter(nullptr);
    pressActive_ = false;
}

void EventSystem::UpdateSelected() {
    if (GameObject* selected = selected_.Get()) {
        ExecuteEvents::Execute<IUpdateSelectedHandler>(
            selected, "OnUpdateSelected", [](IUpdateSelectedHandler& h) { h.OnUpdateSelected(); });
    }
}

void EventSystem::Process() {
    if (!enabled_) {
        return;
    }
    const bool pressed = Input::GetPointerDown();
    const bool released = Input::GetPointerUp();
    const bool held = Input::GetPointer();
    const Vec2 position = Input::pointerPosition();
    if (pressed || pressActive_) {
        GameObject* hit = Raycast(position);
        // Needs held as well: pressed and released with the pointer now up is a tap within one
        // frame, which the other branch runs through press, move and release in one call.
        if (pressActive_ && pressed && released && held) {
            // Up then down within one frame: the old press ends, a new one begins.
            ProcessRelease(hit, position);
            ProcessPress(Raycast(position), position);
        } else {
            if (pressed) {
                ProcessPress(hit, position);
            }
            // False here if a handler of the press turned the event system off.
            if (pressActive_) {
                ProcessMove(pressed ? Raycast(position) : hit, position);
                ProcessDrag();
            }
            // Released, or the pointer state was reset under a press: the press ends here.
            if (pressActive_ && !held) {
                // Raycasts again because move and drag handlers may have moved or destroyed what
                // was under the pointer.
                ProcessRelease(Raycast(position), position);
            }
        }
    }
    // Runs whether or not the pointer is down, but not while the system is disabled.
    UpdateSelected();
}

}  // namespace Tovu::Engine
