/*
 * Keeps the registered scene builders in a plain list, checking each new entry before storing it
 * and searching linearly by name or build index.
 */
#include "engine/scene/SceneRegistry.h"

#include "engine/base/Exception.h"

namespace Tovu::Engine {

void SceneRegistry::Register(std::string name, int buildIndex, SceneBuilder builder) {
    if (name.empty()) {
        throw ArgumentException("a scene needs a name");
    }
    if (!builder) {
        throw ArgumentNullException("scene '" + name + "' has no builder");
    }
    if (buildIndex < -1) {
        throw ArgumentOutOfRangeException("build index of scene '" + name + "' must be -1 or more");
    }
    if (Find(name)) {
        throw ArgumentException("scene '" + name + "' is already registered");
    }
    if (buildIndex >= 0 && Find(buildIndex)) {
        throw ArgumentException("build index " + std::to_string(buildIndex) + " is already registered");
    }
    // Reached only when every check has passed, so a refused call leaves the list unchanged.
    // Growing the vector can invalidate pointers returned earlier by Find.
    entries_.push_back(Entry{std::move(name), buildIndex, std::move(builder)});
}

const SceneRegistry::Entry* SceneRegistry::Find(const std::string& name) const {
    for (const auto& e : entries_) {
        if (e.name == name) {
            return &e;
        }
    }
    return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::Find(int buildIndex) const {
    // Entries without a build index all store -1, so without this guard Find(-1) would return the
    // first of them.
    if (buildIndex < 0) {
        return nullptr;
    }
    for (const auto& e : entries_) {
        if (e.buildIndex == buildIndex) {
            return &e;
        }
    }
    return nullptr;
}

// Indices may have gaps: with 0, 5 and -1 registered the result is 2, so it is no upper bound for
// valid indices.
int SceneRegistry::sceneCountInBuildSettings() const {
    int n = 0;
    for (const auto& e : entries_) {
        n += e.buildIndex >= 0 ? 1 : 0;
    }
    return n;
}

}  // namespace Tovu::Engine
