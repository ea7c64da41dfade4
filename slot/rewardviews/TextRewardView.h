#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/ui/Text.h"
#include "slot/rewardviews/RewardMaterial.h"
#include "slot/rewardviews/RewardView.h"

namespace Tovu::UI {

// A reward view that also shows the quantity as text: under the icon in a horizontal row (horizontalText),
// beside it in a vertical one (verticalText); a row without layout shows neither. Quantities from 1,000 are
// abbreviated with the short number format (1.5K), otherwise only from 1,000,000 (1,500). The dimmed theme
// darkens the text; every other theme gives it back its own material.
class TextRewardView : public RewardView {
public:
    // The dimmed text: face colour times this (alpha 1), outline colour times kDimmedOutline (alpha 0.75).
    static constexpr float kDimmedFace = 0.6f;
    static constexpr float kDimmedOutline = 0.5f;
    static constexpr float kDimmedOutlineAlpha = 0.75f;

    Engine::Ref<Engine::Text> horizontalText;
    Engine::Ref<Engine::Text> verticalText;
    // The text's own material, remembered the first time it is needed.
    std::shared_ptr<RewardMaterial> originalMaterial;
    // Where each text sits before the row's offset.
    Engine::Vec2 originalOffsetHorizontal;
    Engine::Vec2 originalOffsetVertical;
    bool initialized = false;

    // horizontalText in a horizontal row, verticalText otherwise (null while it is unset).
    Engine::Text* ActiveText() const;
    // The material the active text wears now.
    const std::shared_ptr<RewardMaterial>& TextMaterial() const { return textMaterial_; }

    void OnThemeChange() override;
    void Set(const std::shared_ptr<Rewards::RewardItem>& item) override;
    void OnLayoutTypeChange() override;

protected:
    void Awake() override { Initialize(); }

private:
    // Once: remembers the active text's material and where both texts sit.
    void Initialize();
    void Wear(const std::shared_ptr<RewardMaterial>& material);

    std::shared_ptr<RewardMaterial> textMaterial_;
};

}  // namespace Tovu::UI
