#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Component.h"

namespace Tovu::Engine {

class Canvas;
class Engine;
class EventSystem;
class ScrollRect;
class Selectable;

// The UI toolkit's per-engine state: the enabled canvases, controls, scroll views and layout components,
// and the event system. Made on first use for the running engine and plugged into two of its phases:
//   Start (after the new behaviours' Start, before Update): the event system reads the pointer and
//   delivers pointer and selection events, so Update sees this frame's clicks;
//   ParticlesAudio (after tweens, before Render): layout is rebuilt, scroll views coast and spring, and
//   controls refresh their state tint, so what is drawn is laid out.
// Components register themselves when enabled and leave when disabled. Main thread only.
class UiSystem {
public:
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The system of `engine`, made and plugged in on first use.
    static UiSystem& Of(Engine& engine);
    // The system of the running engine (made on first use); null when no engine runs.
    static UiSystem* Current();
    // The running engine's system if it has one; never makes one.
    static UiSystem* Existing();

    EventSystem& eventSystem() { return *eventSystem_; }

    void Add(Canvas* canvas);
    void Remove(Canvas* canvas);
    void Add(Selectable* selectable);
    void Remove(Selectable* selectable);
    void Add(ScrollRect* scrollRect);
    void Remove(ScrollRect* scrollRect);
    void AddLayoutController(Component* controller);
    void RemoveLayoutController(Component* controller);

    // The canvases that draw on their own (root canvases and nested ones that override the sorting), active
    // and enabled, bottom to top: sorting layer value, then sorting order, then hierarchy order (scene
    // load order, then depth first in sibling order).
    std::vector<Canvas*> SortedCanvases() const;

    // Lays out every layout root now.
    void RebuildLayouts();
    // The step before drawing: layout, scroll views, control tints.
    void LateUpdate();

private:
    UiSystem();

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<ScrollRect>> scrollRects_;
    std::vector<Ref<Component>> layoutControllers_;
    std::unique_ptr<EventSystem> eventSystem_;
};

}  // namespace Tovu::Engine
