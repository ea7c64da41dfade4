/*
 * Shifts a label left by half its measured text width, on enable and then from a per-frame
 * comparison of character counts.
 */
#include "core/text/CenterText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Tovu::Core::UI {

void CenterText::Awake() {
    uiText = GetComponent<Engine::Text>();
}

void CenterText::OnEnable() {
    UpdateWidthAndPosition();
}

void CenterText::Update() {
    Engine::Text* label = uiText.Get();
    if (label == nullptr) {
        return;
    }
    // The field starts at 0, so the first update with a non-empty text positions it again.
    const int count = label->characterCount();
    if (count != characterCount) {
        characterCount = count;
        UpdateWidthAndPosition();
    }
}

void CenterText::UpdateWidthAndPosition() {
    Engine::Text* label = uiText.Get();
    Engine::RectTransform* rt = gameObject()->rectTransform();
    if (label == nullptr || rt == nullptr) {
        return;
    }
    const float width = label->textBounds().width;
    // Offset 100 and width 60 give x = 70.
    rt->set_anchoredPosition(Engine::Vec2(static_cast<float>(offset) - width / 2, rt->anchoredPosition().y));
}

}  // namespace Tovu::Core::UI
