#pragma once

#include "engine/scene/Behaviour.h"

namespace Tovu::Engine {

class GameObject;

// Fades and switches off a whole branch of UI. The alphas of the enabled groups on an object and above it
// multiply; the branch is interactable (controls take presses) and blocks raycasts (graphics are hit) only
// when every one of those groups says so. A group that ignores parent groups stops the climb: the groups
// above it do not count.
class CanvasGroup : public Behaviour {
public:
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };

    float alpha() const { return alpha_; }
    void set_alpha(float alpha);  // clamped into 0..1
    bool interactable() const { return interactable_; }
    void set_interactable(bool on) { interactable_ = on; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void set_blocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void set_ignoreParentGroups(bool on) { ignoreParentGroups_ = on; }

    // The combined state that applies to `object` (its own groups included).
    static State Resolve(const GameObject& object);
    // Folds this group into the state inherited from above (what Resolve does for each group, top down).
    State Apply(const State& inherited) const;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace Tovu::Engine
