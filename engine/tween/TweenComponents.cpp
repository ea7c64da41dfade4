/*
 * Finds tween components in the loaded scenes by id and passes each operation to them, so the
 * component decides what to do with its tween. Woken takes a snapshot of the matches; ForEach then
 * walks it, skipping those destroyed by an earlier callback, and returns the count of the rest.
 * Play with a target filters the same snapshot by animated object.
 */
#include "engine/tween/TweenComponents.h"

#include "engine/base/Ref.h"
#include "engine/scene/Find.h"
#include "engine/tween/TweenAnimation.h"

namespace Tovu::Engine {

namespace {

// Refs: acting on one component runs callbacks that may destroy others.
std::vector<Ref<TweenAnimation>> Woken(const std::string& id) {
    std::vector<Ref<TweenAnimation>> out;
    // Components may carry an empty id, so an empty request returns nothing instead of matching
    // all of those.
    if (!SceneManager::Current() || id.empty()) {
        return out;
    }
    for (TweenAnimation* a : FindObjectsOfType<TweenAnimation>(true)) {
        if (a->id == id && a->hasWoken() && !a->IsBeingDestroyed()) {
            out.emplace_back(a);
        }
    }
    return out;
}

template <class F>
int ForEach(const std::string& id, F&& f) {
    int n = 0;
    for (const auto& ref : Woken(id)) {
        if (TweenAnimation* a = ref.Get()) {
            f(*a);
            ++n;
        }
    }
    return n;
}

}  // namespace

std::vector<TweenAnimation*> TweenComponents::Find(const std::string& id) {
    std::vector<TweenAnimation*> out;
    for (const auto& ref : Woken(id)) {
        out.push_back(ref.Get());
    }
    return out;
}

int TweenComponents::Restart(const std::string& id, bool includeDelay) {
    return ForEach(id, [&](TweenAnimation& a) { a.Restart(includeDelay); });
}

int TweenComponents::Play(const std::string& id) {
    return ForEach(id, [](TweenAnimation& a) { a.Play(); });
}

int TweenComponents::Play(const GameObject* target, const std::string& id) {
    int n = 0;
    for (const auto& ref : Woken(id)) {
        TweenAnimation* a = ref.Get();
        // A null target matches nothing, and animatedObject is read at the component's turn, after
        // the callbacks of earlier ones.
        if (a && target && a->animatedObject() == target) {
            a->Play();
            ++n;
        }
    }
    return n;
}

int TweenComponents::Rewind(const std::string& id, bool includeDelay) {
    return ForEach(id, [&](TweenAnimation& a) { a.Rewind(includeDelay); });
}

int TweenComponents::Pause(const std::string& id) {
    return ForEach(id, [](TweenAnimation& a) { a.Pause(); });
}

int TweenComponents::Complete(const std::string& id) {
    return ForEach(id, [](TweenAnimation& a) { a.Complete(); });
}

}  // namespace Tovu::Engine
