/*
 * Finds or makes the tween manager of an engine through one process-wide list of bindings. The
 * list holds weak pointers only; the lambdas given to the two phase handlers hold the strong ones,
 * so a manager's life follows those handlers. Of asks Find first, which keeps an engine from
 * getting a second pair of handlers.
 */
#include "engine/tween/EngineTweens.h"

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace {

struct Binding {
    const Engine* engine = nullptr;
    // Owned by the engine's phase handlers: expires when the engine drops them (its destruction).
    std::weak_ptr<TweenManager> manager;
};

std::vector<Binding>& Bindings() {
    static std::vector<Binding> bindings;
    return bindings;
}

}  // namespace

TweenManager* EngineTweens::Find(const Engine& engine) {
    auto& bindings = Bindings();
    // Dead entries must go before the addresses are compared: a new engine can be allocated where
    // an old one stood and would match the stale binding.
    std::erase_if(bindings, [](const Binding& b) { return b.manager.expired(); });
    for (const auto& b : bindings) {
        if (b.engine == &engine) {
            return b.manager.lock().get();
        }
    }
    return nullptr;
}

TweenManager& EngineTweens::Of(Engine& engine) {
    if (TweenManager* existing = Find(engine)) {
        return *existing;
    }
    auto manager = std::make_shared<TweenManager>();
    engine.AddPhaseHandler(Phase::TweensScaled, "Tweens.UpdateScaled",
                           [manager] { manager->UpdateScaled(Time::deltaTime()); });
    engine.AddPhaseHandler(Phase::TweensUnscaled, "Tweens.UpdateUnscaled",
                           [manager] { manager->UpdateUnscaled(Time::unscaledDeltaTime()); });
    Bindings().push_back(Binding{&engine, manager});
    return *manager;
}

}  // namespace Tovu::Engine
