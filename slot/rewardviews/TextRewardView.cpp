/*
 * Shows a reward's quantity in one of two texts, chosen by the layout, and dresses that text in
 * its own material or a darkened copy. Initialize records the untouched material and positions
 * once; the layout and theme changes call it first and then compute from those records, so
 * repeating a change does not pile up.
 */
#include "slot/rewardviews/TextRewardView.h"

#include "core/extensions/GeneralExtensions.h"
#include "engine/scene/GameObject.h"

namespace Tovu::UI {

namespace {

// The threshold handed to KiloFormat with the quantity; useShortNumberFormat picks this one over
// the larger.
constexpr std::int64_t kShortFormatFrom = 1000;
constexpr std::int64_t kLongFormatFrom = 1000000;

}  // namespace

// May be null, so callers check before use.
Engine::Text* TextRewardView::ActiveText() const {
    return layoutType == RewardLayoutType::Horizontal ? horizontalText.Get() : verticalText.Get();
}

// Must run before a text is moved, and only once. With an original y of 10 and an offset of 5 the
// text goes to 15; reading the position again would make the next move end at 20.
void TextRewardView::Initialize() {
    if (initialized) {
        return;
    }
    initialized = true;
    if (Engine::Text* text = ActiveText()) {
        originalMaterial = RewardMaterial::Of(*text);
        textMaterial_ = originalMaterial;
    }
    if (Engine::Text* text = horizontalText.Get()) {
        originalOffsetHorizontal = text->rectTransform()->anchoredPosition();
    }
    if (Engine::Text* text = verticalText.Get()) {
        originalOffsetVertical = text->rectTransform()->anchoredPosition();
    }
}

void TextRewardView::OnLayoutTypeChange() {
    Initialize();
    if (Engine::Text* text = horizontalText.Get()) {
        text->gameObject()->SetActive(layoutType == RewardLayoutType::Horizontal);
        text->rectTransform()->set_anchoredPosition(originalOffsetHorizontal + offset);
    }
    if (Engine::Text* text = verticalText.Get()) {
        text->gameObject()->SetActive(layoutType == RewardLayoutType::Vertical);
        text->rectTransform()->set_anchoredPosition(originalOffsetVertical + offset);
    }
}

void TextRewardView::OnThemeChange() {
    Initialize();
    RewardView::OnThemeChange();
    Engine::Text* text = ActiveText();
    if (text == nullptr) {
        return;
    }
    // Every theme but the dimmed one goes back to the recorded material, which also undoes an
    // earlier dimming.
    if (theme != RewardTheme::Dimmed) {
        if (originalMaterial != nullptr) {
            Wear(originalMaterial);
        }
        return;
    }
    // Initialize records no material when the layout had no text at that time, so it is taken now.
    if (originalMaterial == nullptr) {
        originalMaterial = RewardMaterial::Of(*text);
    }
    // Dimmed from the text's own material, so dimming again does not darken it further.
    std::shared_ptr<RewardMaterial> dimmed = originalMaterial->Copy();
    const Engine::Color face = dimmed->faceColor;
    // The alpha is set to 1 whatever the original had; only the three colour channels are scaled.
    dimmed->faceColor = Engine::Color(face.r * kDimmedFace, face.g * kDimmedFace, face.b * kDimmedFace, 1);
    const Engine::Color outline = dimmed->outlineColor;
    dimmed->outlineColor = Engine::Color(outline.r * kDimmedOutline, outline.g * kDimmedOutline,
                                         outline.b * kDimmedOutline, kDimmedOutlineAlpha);
    dimmed->faceTexture = nullptr;
    Wear(dimmed);
}

// The material must not be null. It is remembered only when there was a text to put it on.
void TextRewardView::Wear(const std::shared_ptr<RewardMaterial>& material) {
    if (Engine::Text* text = ActiveText()) {
        material->ApplyTo(*text);
        textMaterial_ = material;
    }
}

// A null item empties both texts, so no quantity of an earlier reward stays behind.
void TextRewardView::Set(const std::shared_ptr<Rewards::RewardItem>& item) {
    RewardView::Set(item);
    const std::string quantity =
        item != nullptr ? Extensions::GeneralExtensions::KiloFormat(
                              item->quantity, useShortNumberFormat ? kShortFormatFrom : kLongFormatFrom)
                        : std::string();
    // Both texts, so a later change of layout shows the quantity too.
    for (Engine::Text* text : {horizontalText.Get(), verticalText.Get()}) {
        if (text != nullptr) {
            text->set_text(quantity);
        }
    }
}

}  // namespace Tovu::UI
