#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/scene/GameObject.h"

namespace Tovu::Engine {

void CanvasGroup::set_alpha(float alpha) {
    alpha_ = Clamp01(alpha);
}

CanvasGroup::State CanvasGroup::Apply(const State& inherited) const {
    if (ignoreParentGroups_) {
        return State{alpha_, interactable_, blocksRaycasts_};
    }
    return State{inherited.alpha * alpha_, inherited.interactable && interactable_,
                 inherited.blocksRaycasts && blocksRaycasts_};
}

CanvasGroup::State CanvasGroup::Resolve(const GameObject& object) {
    // Climb to the first group that ignores its parents, then fold the groups back down.
    std::vector<const CanvasGroup*> groups;
    bool stop = false;
    for (const GameObject* o = &object; o && !stop;) {
        std::vector<CanvasGroup*> here = o->GetComponents<CanvasGroup>();
        // On one object the later group is applied last, like a deeper one.
        for (auto it = here.rbegin(); it != here.rend(); ++it) {
            const CanvasGroup* g = *it;
            if (!g->enabled() || !g->IsAlive()) {
                continue;
            }
            groups.push_back(g);
            if (g->ignoreParentGroups()) {
                stop = true;
                break;
            }
        }
        Transform* p = o->transform()->parent();
        o = p ? p->gameObject() : nullptr;
    }
    State state;
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        state = (*it)->Apply(state);
    }
    return state;
}

}  // namespace Tovu::Engine
