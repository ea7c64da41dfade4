#pragma once

#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasGroup.h"

namespace Tovu::UI {

// A bubble that fades in when shown, closes by itself after a while or at a tap anywhere on the screen, and
// tells the caller through a promise when it has closed. Its object carries the canvas group it fades and is
// inactive while the bubble is hidden.
//
// Show: on a hidden bubble, a new promise; the object is activated and its alpha fades from where it stands
// to 1 over fadeInDuration; with autoCloseTime above 0 it fades out after that many seconds. On a bubble
// already showing, a promise already resolved, and the running timers are left alone. The fade-out tweens the
// alpha to 0 over fadeOutDuration and then resolves the promise and deactivates the object. The promise
// always resolves, never rejects: at a tap, at the end of the fade-out, or when the object goes inactive by
// any other way. Going inactive also ends the bubble's fades and timers, so that a timer of one showing never
// closes the next. Every tween of the bubble has the bubble as its id. Main thread only.
class InfoBubble : public Engine::Behaviour {
public:
    float fadeInDuration = 0.15f;
    float fadeOutDuration = 0.15f;
    // Seconds until the bubble closes by itself; 0 or less: it stays until a tap or Hide.
    float autoCloseTime = 2;
    bool closeOnTap = true;
    // The promise of the current (or last) showing.
    Engine::Promise<> lifeCyclePromise = Engine::Promise<>::Resolved();
    // Left unset: the canvas group on the same object, taken when first needed.
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    Engine::Promise<> Show();
    // 0 or less: the object is deactivated at once; otherwise FadeOut(delay).
    void Hide(float delay);
    void FadeIn();
    void FadeOut(float delay);
    // Resolves a pending promise and deactivates the object.
    void Resolve();

protected:
    void Update() override;
    void OnDisable() override;

private:
    Engine::CanvasGroup& Group();
    void KillTweens();
};

}  // namespace Tovu::UI
