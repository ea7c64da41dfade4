#pragma once

#include <string>

#include "engine/async/Promise.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::UI {

// A screen element shown, hidden and shaken by the authored tweens (TweenAnimation components on it or below
// it, set up in the scene) whose ids are idShow, idHide and idReact: "In_", "Out_" and "Shake_" followed by
// the object's name once SetTweensIds has run. Playing one of them rewinds every tween of that id (delays
// included) and plays those whose target is this item's object.
//
// Hidden <-> visible. Show on a visible item does nothing, so a second Show does not replay the show tween.
// Hide always plays the hide tween; its promise resolves when the hide tween completes (OnHideComplete, the
// tween's completion callback): the hide tweens are rewound, the object is deactivated. Disabling the item
// makes it count as hidden. Main thread only.
class UIAnimatedItem : public Engine::Behaviour {
public:
    std::string idShow = "In";
    std::string idHide = "Out";
    std::string idReact = "Shake";
    // Whether the item counts as shown.
    bool visible = false;
    // The promise of the running hide; resolved when none runs.
    Engine::Promise<> lifecyclePromise = Engine::Promise<>::Resolved();

    bool Visible() const { return visible; }

    // Activates the object and plays the show tween; nothing when already visible.
    void Show();
    // Plays the hide tween; the promise resolves once it has completed and the object is inactive. A hide
    // that finds no hide tween of this item completes at once. A Hide during a running one replaces its
    // promise, and the earlier promise resolves with the new one.
    Engine::Promise<> Hide();
    // Plays the react tween (a shake).
    virtual void React();
    // The completion callback of the hide tween.
    void OnHideComplete();

    // Authoring tool: sets the three ids to "In_", "Out_" and "Shake_" followed by the object's name, makes
    // every tween component below the item (inactive included) animate the item's object, appends "_" and
    // the name to each tween id that does not end with the name, and gives every tween whose id then
    // contains idHide OnHideComplete as its completion callback (once). Tweens already made are remade with
    // the new settings.
    void SetTweensIds();

protected:
    void OnDisable() override;

private:
    // How many tweens of `id` with this item's object as target were played.
    int PlayTweenAnimation(const std::string& id);
};

}  // namespace Tovu::UI
