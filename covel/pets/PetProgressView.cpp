/*
 * Draws one meter from its progress model: the fill, the text and the excess bubble.
 * AnimateProgress follows a new result, Hide takes the bar away for super mode, and SetEmpty opens
 * the next round, writing the round's starting progress back to the model before anything is drawn
 * from it. The visible_ flag records whether the bar is on show, and the pet view reads it to
 * decide about animation and sound. Unset references are skipped, so a bar without a bubble or an
 * animator still works.
 */
#include "covel/pets/PetProgressView.h"

#include <exception>

#include "engine/device/Console.h"
#include "engine/tween/TweenWaits.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Covel {

namespace {

std::string ExcessText(const User::PetProgressModel& model) {
    return "+" + std::to_string(model.value.excessProgress);
}

}  // namespace

void PetProgressView::Awake() {
    // A super meter is left alone, because SetIdle would mark the bar visible and hide its bubble.
    if (progressModel && !progressModel->IsSuper()) {
        SetIdle();
    }
}

void PetProgressView::SetIdle() {
    SetFillAmount(progressModel ? progressModel->ProgressRatio() : 0.f);
    visible_ = true;
    UpdateProgressText();
    HideBubble();
}

void PetProgressView::SetFillAmount(float amount) {
    if (Engine::Image* bar = progressBar.Get()) {
        bar->set_fillAmount(amount);
    }
}

float PetProgressView::FillAmount() const {
    const Engine::Image* bar = progressBar.Get();
    return bar ? bar->fillAmount() : 0.f;
}

void PetProgressView::UpdateProgressText() {
    Engine::Text* text = progressText.Get();
    if (!text || !progressModel) {
        return;
    }
    text->set_text(std::to_string(progressModel->value.currentProgress) + " / " +
                   std::to_string(progressModel->value.maxProgress));
}

void PetProgressView::SetEmpty() {
    if (Engine::Image* bar = progressBar.Get()) {
        bar->gameObject()->SetActive(true);
    }
    SetFillAmount(0.f);
    visible_ = true;
    if (!progressModel) {
        return;
    }
    Data::PetProgressData data = progressModel->value;
    if (progressModel->HasExcessProgress()) {
        // The excess becomes the new round's progress: a full 10 of 10 with 4 extra restarts at 4.
        // The excess field is not cleared here, so ShowBubble can still write "+4" from the model.
        data.currentProgress = data.excessProgress;
        progressModel->SetValue(data);
        UpdateProgressText();
        ShowBubble(kBubbleEnd);
        if (isActiveAndEnabled()) {
            StartRoutine(EmptyBubbleIntoProgressBar());
        }
        return;
    }
    // Without excess the round starts at zero, and the "on" trigger brings the bar back; in the
    // branch above AnimateProgress sets the bar's trigger instead.
    data.currentProgress = 0;
    progressModel->SetValue(data);
    UpdateProgressText();
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger(kOn);
    }
    HideBubble();
}

Engine::Routine PetProgressView::EmptyBubbleIntoProgressBar() {
    // SetEmpty starts this routine without awaiting it, so no caller could receive an exception;
    // it is logged here.
    try {
        // Only an initialized animator is waited for, as one that is not running might never reach
        // the end state.
        if (Engine::Animator* bubbleAnimator = BubbleAnimator();
            bubbleAnimator && bubbleAnimator->isInitialized()) {
            // The animator is looked up again at each check, so losing the bubble ends the wait
            // instead of blocking it.
            co_await Engine::WaitUntil([this] {
                const Engine::Animator* a = BubbleAnimator();
                return !a || a->GetCurrentAnimatorStateInfo(0).IsName(kBubbleEndState);
            });
        }
        // The model already holds the carried progress, so the fill climbs from the 0 set by
        // SetEmpty to the new ratio.
        co_await AnimateProgress();
        HideBubble();
    } catch (const std::exception& e) {
        Engine::Console::Error(std::string("The pet meter's excess could not flow into its bar: ") +
                               e.what());
    }
}

void PetProgressView::Hide(const std::string& bubbleTrigger) {
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger(kOff);
    }
    if (progressModel && progressModel->HasExcessProgress()) {
        ShowBubble(bubbleTrigger);
    } else {
        HideBubble();
    }
    // Callers that need to know whether the bar was on show must read Visible() before calling
    // Hide.
    visible_ = false;
}

Engine::Animator* PetProgressView::ShowBubble(const std::string& trigger) {
    Engine::GameObject* object = bubble.Get();
    if (!object) {
        return nullptr;
    }
    object->SetActive(true);
    if (auto* text = object->GetComponentInChildren<Engine::Text>(true); text && progressModel) {
        text->set_text(ExcessText(*progressModel));
    }
    Engine::Animator* a = BubbleAnimator();
    if (a) {
        a->SetTrigger(trigger);
    }
    return a;
}

Engine::Routine PetProgressView::AnimateProgress() {
    if (!progressModel) {
        co_return;
    }
    const char* trigger = kStartProgress;
    // The trigger depends on the model: 6 of 10 gives "start_progress", 10 of 10 gives
    // "full_no_extra", and 10 of 10 with 4 extra gives "full", with "+4" written to the bubble.
    // The bubble object is not activated here.
    if (progressModel->IsMax()) {
        if (progressModel->HasExcessProgress()) {
            trigger = kFull;
            if (Engine::GameObject* object = bubble.Get()) {
                if (auto* text = object->GetComponentInChildren<Engine::Text>(true)) {
                    text->set_text(ExcessText(*progressModel));
                }
            }
        } else {
            trigger = kFullNoExtra;
        }
    }
    if (Engine::Animator* a = animator.Get()) {
        a->SetTrigger(trigger);
    }
    // The text jumps to the new numbers at once, while the fill takes fillAnimationTime to catch
    // up.
    UpdateProgressText();
    // The tween's functions hold a Ref to the image and test it at each use, so the image may
    // disappear during the tween. The getter supplies the start value: going from 2 to 6 of 10,
    // the fill runs from 0.2 to 0.6.
    const Engine::Ref<Engine::Image> bar = progressBar;
    Engine::Tween fill = Engine::Tweens::To<float>(
                             [bar] {
                                 const Engine::Image* image = bar.Get();
                                 return image ? image->fillAmount() : 0.f;
                             },
                             [bar](float v) {
                                 if (Engine::Image* image = bar.Get()) {
                                     image->set_fillAmount(v);
                                 }
                             },
                             progressModel->ProgressRatio(), fillAnimationTime)
                             .SetTarget(this);
    co_await fill;
}

void PetProgressView::HideBubble() {
    if (Engine::GameObject* object = bubble.Get()) {
        object->SetActive(false);
    }
}

Engine::Animator* PetProgressView::BubbleAnimator() const {
    Engine::GameObject* object = bubble.Get();
    return object ? object->GetComponent<Engine::Animator>() : nullptr;
}

}  // namespace Tovu::Covel
