/*
 * Keeps one process-wide list that pairs each system with the engine it was enabled under; the
 * list owns neither, so a system must be removed before it is freed.
 */
#include "engine/fx/ParticleSystemRegistry.h"

#include <algorithm>

#include "engine/Engine.h"

namespace Tovu::Engine {

namespace {
struct Entry {
    ParticleSystem* system;
    const Engine* engine;
};

std::vector<Entry>& Entries() {
    // Built on first use, so it is ready whichever caller comes first.
    static std::vector<Entry> entries;
    return entries;
}
}  // namespace

void ParticleSystemRegistry::Add(ParticleSystem* system, const Engine* engine) {
    if (system == nullptr) {
        return;
    }
    auto& entries = Entries();
    for (Entry& e : entries) {
        if (e.system == system) {
            // Adding a system again updates its engine but keeps its place in the order.
            e.engine = engine;
            return;
        }
    }
    entries.push_back(Entry{system, engine});
}

void ParticleSystemRegistry::Remove(ParticleSystem* system) {
    std::erase_if(Entries(), [system](const Entry& e) { return e.system == system; });
}

std::vector<ParticleSystem*> ParticleSystemRegistry::Enabled() {
    std::vector<ParticleSystem*> out;
    const Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return out;
    }
    for (const Entry& e : Entries()) {
        if (e.engine == engine) {
            out.push_back(e.system);
        }
    }
    return out;
}

std::size_t ParticleSystemRegistry::size() {
    return Entries().size();
}

}  // namespace Tovu::Engine
