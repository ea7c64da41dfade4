#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/async/PromiseTimer.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"

namespace Tovu::Core {

// The base of every modal popup: a component on the root object of a popup template. Showing a popup (see
// PromisePopup) gives a promise that stays pending while the popup is on screen and settles when the popup is
// done. A popup never destroys itself and never leaves the popup service's stack on its own: it settles its
// promise, and the service removes and destroys it.
//
// A concrete popup:
//  1. binds its own buttons in OnAwake (the template builder has set the fields by then);
//  2. fills its view in HandlePopupOpen or HandlePopupData;
//  3. settles its life-cycle promise once, as a rule from its ClosePopupRequested override or its own
//     buttons, often after AnimateClose; or rejects it when its work failed. A popup that does not override
//     ClosePopupRequested ignores its close button and the back key;
//  4. runs timed steps through promiseTimer, which advances only while the popup's object is active.
class BasePromisePopup : public Engine::Behaviour {
public:
    // ---- Set by the template builder.
    // The close button, optional: its click (and the back key, through the popup service) reaches
    // ClosePopupRequested.
    Engine::Ref<Engine::Button> closeButton;
    // Plays the close animation, optional.
    Engine::Ref<Engine::Animator> animator;
    std::string closeTrigger = "close";
    std::string closedState = "closed";
    // Whether the popup wants the background tint; the service's own shows decide the tint by how they are
    // called.
    bool hasBackgroundTint = true;

    Engine::Button* CloseButton() const { return closeButton.Get(); }

    // Without an animator, an already resolved promise. Otherwise sets closeTrigger and resolves once the
    // animator's first layer stands in closedState (no time-out); see AnimatorExtensions for how an abandoned
    // wait ends.
    Engine::Promise<> AnimateClose();

    // What the close button does: ClosePopupRequested. The popup service calls it for the back key.
    void CloseButtonClicked();

    // ---- For the popup service.
    // A show has begun and its life-cycle promise has not settled.
    virtual bool HasPendingShow() const = 0;
    // A promise that resolves when the current show's life-cycle promise settles, either way.
    virtual Engine::Promise<> WhenShowSettles() const = 0;
    // Rejects the pending life-cycle promise with PopupCancelledException(reason); false when none is
    // pending.
    virtual bool CancelShow(const std::string& reason) = 0;

protected:
    // Advanced every frame by the frame's (scaled) delta time, before OnUpdate.
    Engine::PromiseTimer promiseTimer;

    // Once, when the popup wakes, after the close button was bound.
    virtual void OnAwake() = 0;
    // The close button and the back key arrive here; empty in the base.
    virtual void ClosePopupRequested() {}
    // Every frame while the popup is active, after promiseTimer advanced.
    virtual void OnUpdate() {}

    // Binds a button's click to ClosePopupRequested, as the close button is bound (an OK button, say).
    // Nothing for a null button.
    void BindCloseRequest(Engine::Button* button);

    void Awake() final;
    void Update() final;
};

}  // namespace Tovu::Core
