/*
 * Builds rich text markup for an inline sprite and writes it, joined with the stored text, into
 * the label on the same object. The stored text stays free of markup, so each Apply rebuilds the
 * label from it and tags do not pile up. Changing a setting has no effect on the label until Apply
 * runs.
 */
#include "core/text/TextSprite.h"

#include <cctype>
#include <charconv>
#include <system_error>

#include "engine/ui/Text.h"

namespace Tovu::Core {

namespace {
// The shortest text that reads back as the same float, with an upper-case exponent ("1E+20").
std::string GeneralNumber(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (result.ec != std::errc()) {
        return "0";
    }
    std::string out(buffer, result.ptr);
    for (char& c : out) {
        // toupper is undefined for negative char values, hence the cast to unsigned char first.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string ReplaceAll(const std::string& text, const std::string& marker, const std::string& with) {
    // An empty marker would match at the same place forever, as the search position would not
    // advance.
    if (marker.empty()) {
        return text;
    }
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, from)) {
        out.append(text, from, at - from);
        out += with;
        // Searching resumes after the marker in the source, so inserted markup is not scanned:
        // "###" with marker "##" becomes the sprite and "#".
        from = at + marker.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}
}  // namespace

std::string TextSprite::SpriteFormat() const {
    return "<size=" + GeneralNumber(spriteSize) + "><sprite=\"" + spriteName +
           "\" index=" + std::to_string(spriteIndex) + "></size><space=" + GeneralNumber(spriteSpace) + ">";
}

void TextSprite::Apply() {
    auto* label = GetComponent<Engine::Text>();
    if (label == nullptr) {
        return;
    }
    switch (position) {
        case Position::Left:
            label->set_text(SpriteFormat() + text);
            break;
        case Position::Right:
            label->set_text(text + SpriteFormat());
            break;
        case Position::Flexible:
            label->set_text(ReplaceAll(text, flexibleReplaceString, SpriteFormat()));
            break;
        case Position::None:
        default:
            label->set_text(text);
            break;
    }
}

void TextSprite::SetText(std::string newText) {
    text = std::move(newText);
    Apply();
}

void TextSprite::OnValidate() {
    if (auto* label = GetComponent<Engine::Text>()) {
        label->set_text(text);
        // Must precede Apply, which writes this size into the tag.
        spriteSize = label->fontSize() + sizeOffset;
    }
    Apply();
}

}  // namespace Tovu::Core
