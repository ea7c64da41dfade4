/*
 * Runs a reward view's life: it takes an item and a look, opens and closes through animator
 * triggers, and flies in with tweens. Both fly-in methods end in MoveToTarget, whose promise is
 * settled either by the end of the x tween or by OnDestroy of a view involved. The visible flag
 * ties the paths together: opening or landing sets it, disabling clears it, and while it is set
 * AnimateCreate does nothing.
 */
#include "slot/rewardviews/RewardView.h"

#include <exception>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "slot/gfx/AnimationExtensions.h"

namespace Tovu::UI {

using Core::Logger::TovuLogger;
using Engine::TransformTweens;

void RewardView::OnThemeChange() {
    const std::shared_ptr<RewardMaterial> material = ThemeMaterial();
    Engine::Image* image = icon.Get();
    if (material == nullptr || image == nullptr) {
        return;
    }
    // Wearing a copy keeps the template's material, which many views share, out of reach of
    // changes made for this icon.
    iconMaterial_ = material->Copy();
    iconMaterial_->ApplyTo(*image);
}

std::shared_ptr<RewardMaterial> RewardView::ThemeMaterial() const {
    switch (theme) {
        case RewardTheme::Dark:
            return darkThemeMat;
        case RewardTheme::Light:
            return lightThemeMat;
        case RewardTheme::Dimmed:
            return dimmedThemeMat;
        case RewardTheme::Plain:
            return plainThemeMat;
    }
    // Reached only by a value outside the enum; OnThemeChange then leaves the icon alone.
    return nullptr;
}

void RewardView::Set(const std::shared_ptr<Rewards::RewardItem>& item) {
    rewardType_ = item != nullptr ? item->type : std::string();
    data_ = item;
}

void RewardView::AnimateCreate(bool useScaleAnimation) {
    Engine::Animator* machine = animator.Get();
    if (machine == nullptr || visible_) {
        return;
    }
    visible_ = true;
    // A trigger stays set until a transition consumes it, so a leftover "close" could otherwise
    // fire right after this opening.
    ResetTriggers();
    machine->SetTrigger(useScaleAnimation ? openTrigger : openRaysTrigger);
}

void RewardView::AnimateClose() {
    if (Engine::Animator* machine = animator.Get()) {
        ResetTriggers();
        machine->SetTrigger(closeTrigger);
    }
}

void RewardView::ResetTriggers() {
    Engine::Animator* machine = animator.Get();
    if (machine == nullptr) {
        return;
    }
    // Only triggers are cleared; parameters of other types keep their values.
    for (const Engine::AnimatorControllerParameter& parameter : machine->parameters()) {
        if (parameter.type == Engine::AnimatorControllerParameterType::Trigger) {
            machine->ResetTrigger(parameter.nameHash);
        }
    }
}

void RewardView::OnEnable() {
    if (animateOnEnable) {
        AnimateCreate(useScaleAnimation_);
    }
}

// Clearing the flag lets the view play its opening again the next time it is enabled.
void RewardView::OnDisable() {
    visible_ = false;
}

void RewardView::ScaleOut() {
    TransformTweens::Scale(transform(), 0.f, scaleOutTime).SetEase(scaleOutCurve);
}

void RewardView::SetThemeAndLayout(RewardTheme newTheme, RewardLayoutType layout,
                                   const std::vector<bool>& effectFlags, Engine::Vec2 textOffset,
                                   bool shortNumberFormat) {
    layoutType = layout;
    theme = newTheme;
    offset = textOffset;
    useShortNumberFormat = shortNumberFormat;
    // Overrides of the layout and theme hooks read the fields, so the fields are stored before
    // either hook runs.
    OnLayoutTypeChange();
    OnThemeChange();
    activeEffects = effectFlags;
    ApplyEffects();
}

void RewardView::ToggleEffects(const std::vector<bool>& effectFlags) {
    activeEffects = effectFlags;
    ApplyEffects();
}

void RewardView::ApplyEffects() {
    // Flags are matched to effects by index, so lists of different lengths are ignored as a whole:
    // three effects with two flags switch nothing.
    if (effects.empty() || activeEffects.empty() || effects.size() != activeEffects.size()) {
        return;
    }
    try {
        for (std::size_t i = 0; i < effects.size(); ++i) {
            effects[i]->gameObject()->SetActive(activeEffects[i]);
        }
    } catch (...) {
        // Effects before the failing index keep their new state, those after it their old one.
        TovuLogger::Error(std::current_exception(), "In " + rewardType_);
    }
}

void RewardView::HideEffects() {
    // Destroyed effects are skipped here, and activeEffects is left untouched, so a later
    // ApplyEffects can switch them on again.
    for (const Engine::Ref<Engine::Transform>& effect : effects) {
        if (Engine::Transform* object = effect.Get()) {
            object->gameObject()->SetActive(false);
        }
    }
}

Engine::Promise<> RewardView::AnimateFromAnotherRewardView(RewardView* other,
                                                           std::shared_ptr<GFX::AnimationData> animData) {
    // Brings pending layout up to date, so the positions read for the flight are the final ones.
    Engine::Canvas::ForceUpdateCanvases();
    if (animData == nullptr) {
        animData = debugAnimationData;
    }
    if (other == nullptr) {
        return Engine::Promise<>::Resolved();
    }
    // The other object may die during the flight; the weak reference lets the callback notice that
    // instead of using a dangling pointer.
    Engine::Ref<Engine::GameObject> otherObject(other->gameObject());
    return MoveToTarget(other->gameObject()->rectTransform(), other->transform(),
                        gameObject()->rectTransform(), std::move(animData))
        .Then([otherObject] {
            if (Engine::GameObject* object = otherObject.Get()) {
                Engine::Destroy(object);
            }
        });
}

Engine::Promise<> RewardView::AnimateFromLocation(Engine::Transform* location,
                                                  std::shared_ptr<GFX::AnimationData> animData) {
    if (animData == nullptr) {
        animData = debugAnimationData;
    }
    // The opening scales through the animator while the flight moves the rectangle; it also sets
    // Visible at the start, not only on landing.
    AnimateCreate(true);
    return MoveToTarget(gameObject()->rectTransform(), location, gameObject()->rectTransform(),
                        std::move(animData));
}

Engine::Promise<> RewardView::MoveToTarget(Engine::RectTransform* obj, Engine::Transform* from,
                                           Engine::RectTransform* to,
                                           std::shared_ptr<GFX::AnimationData> animData) {
    Engine::Promise<> done;
    if (obj == nullptr || to == nullptr) {
        done.Resolve();
        return done;
    }
    const std::shared_ptr<GFX::AnimationData> data =
        animData != nullptr ? std::move(animData) : std::make_shared<GFX::AnimationData>();
    const bool own = obj == gameObject()->rectTransform();
    // Read before the rectangle is moved to the start point: when the view flies itself, obj and
    // to are the same, and this is the place to come back to.
    Engine::Vec2 end = to->anchoredPosition();
    const Engine::Vec3 scale = obj->localScale();
    if (own) {
        if (from != nullptr) {
            obj->set_position(from->position());
        }
    } else {
        // Under the new parent the target's old coordinates no longer apply, so the end becomes
        // the zero offset from this view's anchor.
        obj->SetParent(transform(), true);
        end = Engine::Vec2();
    }

    // A flight whose object dies on the way is killed without its callbacks: the views that can take the
    // object with them settle the promise when they go.
    KeepPending(done);
    if (!own) {
        // The flying object may carry its own view. Both views hold the same promise, so whichever
        // is destroyed first settles it.
        if (auto* carried = obj->gameObject()->GetComponent<RewardView>()) {
            carried->KeepPending(done);
        }
    }

    Engine::Tween x = GFX::AnimationExtensions::SetEase(
        TransformTweens::AnchorPosX(obj, end.x, data->duration), data->easeX, data->curveX);
    GFX::AnimationExtensions::SetEase(TransformTweens::AnchorPosY(obj, end.y, data->duration), data->easeY,
                                      data->curveY);
    if (data->updateScale) {
        const Engine::Vec3 endScale(data->endScaleValue, data->endScaleValue, data->endScaleValue);
        if (own) {
            // With an end scale of 0.4 and a view at scale 1, the view starts at 0.4 and grows to
            // 1, while a foreign object shrinks to 0.4.
            TransformTweens::Scale(obj, scale, data->duration).From(endScale).SetEase(data->scaleCurve);
        } else {
            TransformTweens::Scale(obj, endScale, data->duration).SetEase(data->scaleCurve);
        }
    }
    Engine::Ref<RewardView> self(this);
    // Only the x tween carries the callback; y and scale share its duration, so one completion
    // stands for the whole move.
    x.OnComplete([self, done] {
        if (RewardView* view = self.Get()) {
            view->visible_ = true;
            view->ResetTriggers();
            if (Engine::Animator* machine = view->animator.Get()) {
                machine->SetTrigger(view->openRaysTrigger);
            }
        }
        // OnDestroy of either view may have settled the promise already, and it must not be
        // resolved twice.
        if (done.IsPending()) {
            done.Resolve();
        }
    });
    return done;
}

void RewardView::KeepPending(const Engine::Promise<>& move) {
    // Dropping settled moves here keeps the list from growing with each fly-in.
    std::erase_if(pendingMoves_, [](const Engine::Promise<>& p) { return !p.IsPending(); });
    pendingMoves_.push_back(move);
}

void RewardView::OnDestroy() {
    // The list is taken out of the field first, so a continuation that starts another move on this
    // view cannot change the vector being walked.
    std::vector<Engine::Promise<>> moves = std::move(pendingMoves_);
    for (const Engine::Promise<>& move : moves) {
        if (move.IsPending()) {
            move.Resolve();
        }
    }
}

}  // namespace Tovu::UI
