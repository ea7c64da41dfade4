/*
 * Covers an instant screen change with a picture of the old screen and a character panel that
 * slides in, holds and leaves. ApplyTransition stores the type, which picks the template and the
 * animation data, swaps the screens and then awaits Animate; TestAnimate runs the slide alone.
 * Scene objects are held in references across waits, so those destroyed meanwhile can be skipped.
 */
#include "flow/transitions/SuperTransitionController.h"

#include <exception>

#include "core/logger/TovuLogger.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenWaits.h"
#include "engine/ui/Sprite.h"
#include "flow/transitions/PetTransitionPanel.h"

namespace Tovu::Transitions {

using Core::Logger::TovuLogger;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Ref;
using Engine::Vec2;

namespace {

// An empty curve leaves the tween's default easing in place. The x anchor is 1 throughout, so the
// slide is vertical.
Engine::Tween Slide(RectTransform* rect, float anchorY, float duration, const Engine::AnimationCurve& curve) {
    Engine::Tween tween = Engine::TransformTweens::AnchorMax(rect, Vec2(1, anchorY), duration);
    if (!curve.empty()) {
        tween.SetEase(curve);
    }
    return tween;
}

// A missing function, an empty texture or an exception gives null, so a failed capture costs the
// picture and not the transition.
std::shared_ptr<Engine::Sprite> Capture(const std::function<std::shared_ptr<Engine::Texture2D>()>& capture) {
    if (!capture) {
        return nullptr;
    }
    try {
        std::shared_ptr<Engine::Texture2D> texture = capture();
        if (texture && texture->width() > 0 && texture->height() > 0) {
            return Engine::Sprite::Create(texture, "ScreenCapture");
        }
    } catch (...) {
        TovuLogger::Warn("SuperTransitionController: the screen capture failed", std::current_exception());
    }
    return nullptr;
}

}  // namespace

const std::string& SuperTransitionController::PanelPath() const {
    return panelType == Type::Attack ? attackPanelPath : lootPanelPath;
}

const std::shared_ptr<ScreenTransitionAnimationData>& SuperTransitionController::AnimData() const {
    return panelType == Type::Attack ? attackAnimData : lootAnimData;
}

Engine::Routine SuperTransitionController::ApplyTransition(Engine::Transform* from, Engine::Transform* to,
                                                           Type type) {
    panelType = type;
    // Wrapped before the first wait, since either screen may be destroyed before the routine
    // resumes.
    Ref<Engine::Transform> leaving(from);
    Ref<Engine::Transform> coming(to);
    // The frame has to be drawn, and the picture taken, before the old screen is switched off
    // below.
    co_await Engine::WaitForEndOfFrame();
    std::shared_ptr<Engine::Sprite> picture = Capture(captureScreen);
    if (leaving) {
        leaving->gameObject()->SetActive(false);
    }
    if (coming) {
        coming->gameObject()->SetActive(true);
    }
    gameObject()->SetActive(true);
    if (rectTransform) {
        rectTransform->gameObject()->SetActive(true);
    }
    if (picture && transitionImage) {
        transitionImage->set_sprite(picture);
    }
    co_await Animate();
    if (rectTransform) {
        rectTransform->gameObject()->SetActive(false);
    }
    // Also reached when Animate ends early, so a failed slide does not leave this object on.
    gameObject()->SetActive(false);
}

Engine::Routine SuperTransitionController::Animate() {
    // The copy keeps the data alive through the waits, even if the field is replaced.
    std::shared_ptr<ScreenTransitionAnimationData> data = AnimData();
    Ref<RectTransform> slide = rectTransform;
    if (!data || !slide) {
        TovuLogger::Error(
            "SuperTransitionController: the slide needs its panel rectangle and animation data");
        co_return;
    }
    GameObject* made = Engine::TemplateRegistry::Shared().Instantiate(PanelPath(), movingPanelHolder.Get());
    if (made == nullptr) {
        co_return;
    }
    Ref<GameObject> panel(made);
    // Set before the first tween, which starts from the current anchor.
    slide->set_anchorMax(Vec2(1, data->panelInitAnchorY));
    if (auto* pet = made->GetComponent<PetTransitionPanel>(); pet != nullptr && pet->characterHolder) {
        pet->characterHolder->gameObject()->SetActive(true);
    }
    co_await Slide(slide.Get(), data->panelTargetAnchorY, data->durationAnimIn, data->animInCurve);
    co_await Engine::WaitForSeconds(data->durationAnimHold);
    // If the rectangle went away during the hold, the exit slide is skipped but the panel is still
    // destroyed.
    if (slide) {
        co_await Slide(slide.Get(), data->panelExitAnchorY, data->durationAnimOut, data->animOutCurve);
    }
    if (panel) {
        Engine::Destroy(panel.Get());
    }
}

void SuperTransitionController::TestAnimate() {
    // The type is not set here, so the slide uses the last one stored.
    StartRoutine(Animate());
}

}  // namespace Tovu::Transitions
