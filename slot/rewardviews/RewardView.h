#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/async/Promise.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/ui/Image.h"
#include "server/data/RewardItem.h"
#include "slot/gfx/AnimationData.h"
#include "slot/rewardviews/RewardLayoutType.h"
#include "slot/rewardviews/RewardMaterial.h"
#include "slot/rewardviews/RewardTheme.h"

namespace Tovu::UI {

// One reward of a reward row: the component on the root of a reward view template. It shows a reward item
// (its icon, and in subclasses its quantity or pack pictures), wears the row's theme, layout and effect
// flags, opens with its animator ("open" with scale, "open_rays" with rays), and can fly in from a position
// or from another row's view. A view counts as Visible from its opening (or the end of its fly-in) until it
// is disabled. Main thread only.
class RewardView : public Engine::Behaviour {
public:
    // Fly data used when a caller passes none.
    std::shared_ptr<GFX::AnimationData> debugAnimationData;
    // Given by the row.
    RewardLayoutType layoutType = RewardLayoutType::Horizontal;
    RewardTheme theme = RewardTheme::Dark;
    std::vector<bool> activeEffects;
    // Extra position offset of the quantity text.
    Engine::Vec2 offset;
    // The effect objects (glows, rays), switched by activeEffects when both have the same length.
    std::vector<Engine::Ref<Engine::Transform>> effects;
    // The icon's material per theme; a theme without one leaves the icon as it is.
    std::shared_ptr<RewardMaterial> lightThemeMat;
    std::shared_ptr<RewardMaterial> darkThemeMat;
    std::shared_ptr<RewardMaterial> dimmedThemeMat;
    std::shared_ptr<RewardMaterial> plainThemeMat;
    Engine::Ref<Engine::Image> icon;
    // Easing and seconds of the shrink of the collect animation.
    Engine::AnimationCurve scaleOutCurve;
    float scaleOutTime = 1;
    Engine::Ref<Engine::Animator> animator;
    std::string openTrigger = "open";
    std::string closeTrigger = "close";
    std::string openRaysTrigger = "open_rays";
    // Open (with UseScaleAnimation) when the view is next enabled.
    bool animateOnEnable = false;
    // Quantities from 1,000 abbreviated (else only from 1,000,000); given by the row.
    bool useShortNumberFormat = true;
    std::shared_ptr<GFX::AnimationData> debugData;

    // The opening to play when the view opens on being enabled.
    bool UseScaleAnimation() const { return useScaleAnimation_; }
    void set_UseScaleAnimation(bool useScale) { useScaleAnimation_ = useScale; }
    bool Visible() const { return visible_; }
    const std::string& RewardType() const { return rewardType_; }
    const std::shared_ptr<Rewards::RewardItem>& Data() const { return data_; }

    // The icon gets a new copy of the material of the current theme.
    virtual void OnThemeChange();
    // Shows the item: RewardType becomes its type, Data the item (a null item: no type, no data).
    virtual void Set(const std::shared_ptr<Rewards::RewardItem>& item);
    // Opens the view once: nothing without an animator or while Visible; otherwise Visible is set, the
    // animator's triggers are reset and openTrigger (with scale) or openRaysTrigger fires.
    virtual void AnimateCreate(bool useScaleAnimation);
    // Resets the animator's triggers and fires closeTrigger; nothing without an animator.
    virtual void AnimateClose();
    virtual void OnLayoutTypeChange() {}

    // Shrinks the view to nothing over scaleOutTime along scaleOutCurve.
    void ScaleOut();
    // Stores the layout, theme, offset and number format, applies the layout then the theme, then stores
    // and applies the effect flags.
    void SetThemeAndLayout(RewardTheme newTheme, RewardLayoutType layout,
                           const std::vector<bool>& effectFlags, Engine::Vec2 textOffset,
                           bool shortNumberFormat);
    // Stores and applies the effect flags. A failure on the way is logged ("In <reward type>") and the rest
    // is left as it was.
    void ToggleEffects(const std::vector<bool>& effectFlags);
    // Switches every effect object off.
    void HideEffects();
    // Flies the other view's object into this view and destroys it once it has landed; this view then
    // counts as Visible and fires openRaysTrigger. Without fly data, debugAnimationData.
    Engine::Promise<> AnimateFromAnotherRewardView(RewardView* other,
                                                   std::shared_ptr<GFX::AnimationData> animData);
    // Opens the view with scale and flies it from the location to its place. Without fly data,
    // debugAnimationData.
    Engine::Promise<> AnimateFromLocation(Engine::Transform* location,
                                          std::shared_ptr<GFX::AnimationData> animData);
    // Moves `obj` to `to`'s anchored position. The view's own rectangle is first put at `from`'s world
    // position and flies back to its place; any other object is moved under this view (keeping where it is
    // on screen) and flies to its centre. x and y move over animData's duration with their axis's ease (or
    // curve); with updateScale the scale moves too (for the own rectangle from endScaleValue back to its
    // scale, for another object to endScaleValue). When the x move completes the view is Visible, its
    // triggers are reset, openRaysTrigger fires and the promise resolves; a move cut short because its
    // object died resolves as well. No fly data is an instant move.
    Engine::Promise<> MoveToTarget(Engine::RectTransform* obj, Engine::Transform* from,
                                   Engine::RectTransform* to, std::shared_ptr<GFX::AnimationData> animData);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Settles the fly-ins still on their way.
    void OnDestroy() override;

    void SetRewardType(std::string type) { rewardType_ = std::move(type); }
    void SetData(std::shared_ptr<Rewards::RewardItem> item) { data_ = std::move(item); }

private:
    void ApplyEffects();
    void KeepPending(const Engine::Promise<>& move);
    void ResetTriggers();
    std::shared_ptr<RewardMaterial> ThemeMaterial() const;

    bool useScaleAnimation_ = false;
    bool visible_ = false;
    std::string rewardType_;
    std::shared_ptr<Rewards::RewardItem> data_;
    std::shared_ptr<RewardMaterial> iconMaterial_;
    std::vector<Engine::Promise<>> pendingMoves_;
};

}  // namespace Tovu::UI
