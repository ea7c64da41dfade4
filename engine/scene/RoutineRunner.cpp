/*
 * Runs routines on the engine's scheduler under one shared owner key, so that they can be stopped
 * as a group.
 */
#include "engine/scene/RoutineRunner.h"

#include "engine/scene/SceneManager.h"

namespace Tovu::Engine {

namespace {
// Only the address matters: it is a key unique in the process.
const char g_ownerTag = 0;
}

const void* RoutineRunner::Owner() {
    return &g_ownerTag;
}

RoutineHandle RoutineRunner::Start(Routine routine) {
    return SceneManager::Instance().routines().Start(std::move(routine), Owner());
}

void RoutineRunner::StopAll() {
    // Without a running engine this does nothing, whereas Instance() would throw.
    if (SceneManager* manager = SceneManager::Current()) {
        manager->routines().StopAll(Owner());
    }
}

}  // namespace Tovu::Engine
