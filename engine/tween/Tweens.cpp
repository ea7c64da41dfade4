/*
 * Forwards static tween calls to whichever manager is current: the installed one if there is one,
 * otherwise the one belonging to the running engine. Bulk operations and queries look it up
 * without creating it and answer 0, false or an empty list when there is none, while Current()
 * goes through EngineTweens::Of and throws if no engine runs. The installed pointer is shared by
 * the whole process, so a ScopedCurrent changes the answer for every caller.
 */
#include "engine/tween/Tweens.h"

#include "engine/Engine.h"
#include "engine/base/Exception.h"
#include "engine/tween/EngineTweens.h"

namespace Tovu::Engine {

namespace {
// Installed by ScopedCurrent; otherwise the running engine's manager is used.
TweenManager* g_installed = nullptr;
}  // namespace

TweenManager* Tweens::current() {
    if (g_installed) {
        return g_installed;
    }
    Engine* engine = Engine::Current();
    return engine ? EngineTweens::Find(*engine) : nullptr;
}

TweenManager& Tweens::Current() {
    if (g_installed) {
        return *g_installed;
    }
    if (Engine* engine = Engine::Current()) {
        return EngineTweens::Of(*engine);
    }
    throw InvalidOperationException("No tween manager: no engine is running and none is installed.");
}

// Only the address is kept, so the manager must outlive this scope. Nested scopes form a chain:
// installing A and then B stores A in B's previous_, and B's destructor brings A back.
Tweens::ScopedCurrent::ScopedCurrent(TweenManager& manager) : previous_(g_installed), mine_(&manager) {
    g_installed = &manager;
}

Tweens::ScopedCurrent::~ScopedCurrent() {
    // Restores only while this scope's manager is still the installed one, so a different manager
    // installed later is left in place.
    if (g_installed == mine_) {
        g_installed = previous_;
    }
}

int Tweens::Kill(const TweenKey& idOrTarget, bool complete) {
    return current() ? current()->Kill(idOrTarget, complete) : 0;
}
int Tweens::KillAll(bool complete) {
    return current() ? current()->KillAll(complete) : 0;
}
int Tweens::Complete(const TweenKey& idOrTarget) {
    return current() ? current()->Complete(idOrTarget) : 0;
}
int Tweens::Rewind(const TweenKey& idOrTarget, bool includeDelay) {
    return current() ? current()->Rewind(idOrTarget, includeDelay) : 0;
}
int Tweens::Restart(const TweenKey& idOrTarget, bool includeDelay) {
    return current() ? current()->Restart(idOrTarget, includeDelay) : 0;
}
int Tweens::Play(const TweenKey& idOrTarget) {
    return current() ? current()->Play(idOrTarget) : 0;
}
int Tweens::Play(const TweenKey& target, const TweenKey& id) {
    return current() ? current()->Play(target, id) : 0;
}
int Tweens::Pause(const TweenKey& idOrTarget) {
    return current() ? current()->Pause(idOrTarget) : 0;
}
bool Tweens::IsTweening(const TweenKey& idOrTarget, bool alsoCheckIfPlaying) {
    return current() && current()->IsTweening(idOrTarget, alsoCheckIfPlaying);
}
std::vector<Tween> Tweens::TweensById(const TweenKey& id, bool playingOnly) {
    return current() ? current()->TweensById(id, playingOnly) : std::vector<Tween>{};
}
std::vector<Tween> Tweens::TweensByTarget(const TweenKey& target, bool playingOnly) {
    return current() ? current()->TweensByTarget(target, playingOnly) : std::vector<Tween>{};
}

}  // namespace Tovu::Engine
