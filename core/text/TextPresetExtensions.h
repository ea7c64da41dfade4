#pragma once

namespace Tovu::Engine {
class Text;
}

namespace Tovu::Core {

class TextPreset;

// Applying text styles to labels and capturing them from labels.
class TextPresetExtensions {
public:
    TextPresetExtensions() = delete;

    // Styles the label: its font material becomes the preset's (on the label's TextMaterial), then, when the
    // preset has no font, the preset loads it from its resource path; the label's font becomes the preset's
    // font ("", the default font, when none loaded), its size the preset's size, its colour the preset's.
    static void SetPreset(Engine::Text& uiText, TextPreset& preset);
    // Captures the label into the preset: its font material, font, font size and colour.
    static void SetFromText(TextPreset& preset, const Engine::Text& text);
    // Reloads the label's font through the FontAsset whose resource path is the label's current font name;
    // nothing happens for a null label, a font name that is not a resource path, or one with no asset.
    static void LoadFont(Engine::Text* uiText);
};

}  // namespace Tovu::Core
