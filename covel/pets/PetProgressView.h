#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "server/models/PetProgressModel.h"

namespace Tovu::Covel {

// The bar of one pet meter: a filled image (its fill amount is the progress ratio), the "current / maximum"
// text, the bar's animator, and the excess bubble ("+N" above the bar when a full meter carries progress
// over into its next round). Each bar tweens its own fill.
class PetProgressView : public Engine::Behaviour {
public:
    // The bar's animator triggers.
    static constexpr const char* kStartProgress = "start_progress";
    static constexpr const char* kFull = "full";
    static constexpr const char* kFullNoExtra = "full_no_extra";
    static constexpr const char* kOff = "off";
    static constexpr const char* kOn = "on";
    // The bubble's animator triggers, and the state it ends in.
    static constexpr const char* kBubbleStart = "start";
    static constexpr const char* kBubbleOn = "on";
    static constexpr const char* kBubbleEnd = "end";
    static constexpr const char* kBubbleEndState = "end";

    Engine::Ref<Engine::Image> progressBar;
    Engine::Ref<Engine::Text> progressText;
    Engine::Ref<Engine::Animator> animator;
    // The excess bubble: a text below it carries "+N", an animator on it plays the triggers above.
    Engine::Ref<Engine::GameObject> bubble;
    float fillAnimationTime = 0.5f;
    std::shared_ptr<User::PetProgressModel> progressModel;

    // False while super mode hides the bar.
    bool Visible() const { return visible_; }

    void SetIdle();
    void SetFillAmount(float amount);
    float FillAmount() const;
    void UpdateProgressText();
    // The meter starts over: empty, or filled again by the excess flowing in from the bubble.
    void SetEmpty();
    Engine::Routine EmptyBubbleIntoProgressBar();
    void Hide(const std::string& bubbleTrigger);
    // Shows the bubble with the excess and gives it the trigger; returns the bubble's animator (or null).
    Engine::Animator* ShowBubble(const std::string& trigger);
    // Plays the bar's trigger for the new progress and tweens the fill to it; ends when the fill is there.
    Engine::Routine AnimateProgress();

protected:
    void Awake() override;

private:
    void HideBubble();
    Engine::Animator* BubbleAnimator() const;
    bool visible_ = true;
};

}  // namespace Tovu::Covel
