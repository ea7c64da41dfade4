#pragma once

#include <string>

#include "engine/scene/Behaviour.h"

namespace Tovu::Core {

// Writes a text with an inline sprite icon into the label on the same object: before the text, after it, in
// place of a marker inside it, or not at all.
class TextSprite : public Engine::Behaviour {
public:
    enum class Position { Left = 0, Right = 1, Flexible = 2, None = 3 };

    // An authored format text; nothing reads it.
    std::string textFormat;
    // The text without the sprite.
    std::string text;
    // What the sprite replaces in Flexible position.
    std::string flexibleReplaceString = "##";
    // The sprite sheet's name and the sprite's index in it.
    std::string spriteName = "textIcons";
    int spriteIndex = 7;
    Position position = Position::Left;
    // The size written into the sprite's size tag, and the space written after the sprite.
    float spriteSize = 0;
    float spriteSpace = 0;
    // Added to the label's font size to give spriteSize when the settings are edited.
    float sizeOffset = 13;

    // "<size=S><sprite="SHEET" index=I></size><space=P>" with spriteSize, spriteName, spriteIndex and
    // spriteSpace; numbers in their shortest exact form ("63", "12.5").
    std::string SpriteFormat() const;
    // Writes the text with the sprite into the label of this object (no label: nothing happens). In Flexible
    // position every occurrence of the marker becomes the sprite; an empty marker leaves the text as it is.
    void Apply();
    // Stores the text, then Apply.
    void SetText(std::string newText);
    // For the authoring tools, after they changed the settings: the text is taken from the label, the sprite
    // is sized from the label's font size plus sizeOffset, then Apply.
    void OnValidate();
};

}  // namespace Tovu::Core
