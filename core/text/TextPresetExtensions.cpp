/*
 * Copies style values between a label and a preset, in either direction. The material name travels
 * through a TextMaterial component, which applying creates on demand and capturing merely reads.
 * Applying can also change the preset, because a font resolved from its path stays in it.
 */
#include "core/text/TextPresetExtensions.h"

#include <memory>

#include "core/text/FontAsset.h"
#include "core/text/TextMaterial.h"
#include "core/text/TextPreset.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/PathValidator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Tovu::Core {

namespace {
// Reuses an existing component, so repeated styling does not stack up holders on the object.
TextMaterial& MaterialOf(Engine::Text& text) {
    if (auto* material = text.GetComponent<TextMaterial>()) {
        return *material;
    }
    return *text.gameObject()->AddComponent<TextMaterial>();
}
}  // namespace

void TextPresetExtensions::SetPreset(Engine::Text& uiText, TextPreset& preset) {
    MaterialOf(uiText).materialName = preset.material;
    if (preset.font.empty()) {
        // Must come before set_font; once a name is found, later calls skip the load.
        preset.LoadFont();
    }
    uiText.set_font(preset.font);
    uiText.set_fontSize(preset.fontSize);
    uiText.set_color(preset.color);
}

void TextPresetExtensions::SetFromText(TextPreset& preset, const Engine::Text& text) {
    const auto* material = text.GetComponent<TextMaterial>();
    preset.material = material ? material->materialName : std::string();
    preset.font = text.font();
    preset.fontSize = text.fontSize();
    preset.color = text.color();
}

void TextPresetExtensions::LoadFont(Engine::Text* uiText) {
    // The null test comes first because the path check reads the label.
    if (uiText == nullptr || !Engine::PathValidator::IsValid(uiText->font())) {
        return;
    }
    if (auto asset = Engine::AssetDatabase::Shared().Load<FontAsset>(uiText->font())) {
        uiText->set_font(asset->fontName);
    }
}

}  // namespace Tovu::Core
