/*
 * Keeps the enabled flag and passes its consequences, as well as routine work, to the scene
 * manager of the owning object.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/SceneManager.h"

namespace Tovu::Engine {

void Behaviour::set_enabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Before attachment or during destruction only the flag changes, with no callbacks.
    if (gameObject() && !IsBeingDestroyed()) {
        gameObject()->manager().Refresh(*this);
    }
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return gameObject()->manager().StartRoutineFor(*this, std::move(routine));
}

void Behaviour::StopRoutine(const RoutineHandle& handle) {
    handle.Stop();
}

// Routines are found by this behaviour's address, which serves as their owner key.
void Behaviour::StopAllRoutines() {
    gameObject()->manager().routines().StopAll(static_cast<const void*>(this));
}

}  // namespace Tovu::Engine
