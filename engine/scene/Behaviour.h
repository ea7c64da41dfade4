#pragma once

#include "engine/async/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Engine {

// A component with an enabled flag and the lifecycle callbacks, in this order:
//   Awake        once, the first time its object is active in the hierarchy (at once when it is added to an
//                active object; at the end of a scene or template build for objects made by a builder);
//   OnEnable     each time it becomes enabled and active in the hierarchy;
//   Start        once, in the frame's start step, before its first Update;
//   OnApplicationPause(false) right after Start, then (true/false) on each real pause and resume;
//   Update       once a frame while enabled and active;
//   OnDisable    each time it stops being enabled and active (disabled, object or an ancestor deactivated,
//                destroyed); its routines stop here;
//   OnDestroy    once, when it or its object is destroyed (only if it ever woke);
//   OnApplicationQuit when the application quits.
// Each callback runs on a guard: a failure is reported as "<Class>.<Callback>" and the frame goes on.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Runs `routine` up to its first wait; it then resumes in the frame's routine step. Routines of a
    // behaviour stop when it is disabled, deactivated or destroyed. Throws InvalidOperationException when the
    // object is inactive or being destroyed (the routine is dropped unrun).
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneManager;

    bool enabled_ = true;
    bool awoken_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool started_ = false;
    bool destroyCalled_ = false;
    int updateSlot_ = -1;  // index in the manager's update list while enabled
};

}  // namespace Tovu::Engine
