#include "covel/lootpopups/LootTargetBar.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "core/views/CompositeFormat.h"
#include "engine/device/Culture.h"
#include "engine/ui/Utf8.h"
#include "server/dictionary/DictionaryTextItem.h"

namespace Tovu::Covel {

namespace {

// The upper-case letter of a lower-case one in the scripts player names use with case (Latin, Greek,
// Cyrillic); every other code point as it is. Independent of the device's language.
char32_t UpperInvariant(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
        (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x3CA && c <= 0x3CB) ||
        (c >= 0x430 && c <= 0x44F)) {
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    // Greek: the final sigma and the small letters with an accent.
    switch (c) {
        case 0x3C2:
            return 0x3A3;
        case 0x3AC:
            return 0x386;
        case 0x3CC:
            return 0x38C;
        default:
            break;
    }
    if (c >= 0x3AD && c <= 0x3AF) {
        return c - 0x25;
    }
    if (c >= 0x3CD && c <= 0x3CE) {
        return c - 0x3F;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 0x50;
    }
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs capitals and small letters, the capital on the even code point up to U+0137
        // and from U+014A, the odd one in between and from U+0179.
        const bool capitalEven = c <= 0x137 || (c >= 0x14A && c <= 0x177);
        const bool isSmall = capitalEven ? (c % 2 == 1) : (c % 2 == 0);
        if (isSmall && c != 0x178) {
            return c - 1;
        }
    }
    return c;
}

std::string ToUpperInvariant(const std::string& text) {
    std::vector<char32_t> letters = Engine::Utf8::Decode(text);
    for (char32_t& letter : letters) {
        letter = UpperInvariant(letter);
    }
    return Engine::Utf8::Encode(letters);
}

}  // namespace

void LootTargetBar::Awake() {
    // Kept: once filled in, the text no longer holds the format.
    if (Engine::Text* text = title.Get()) {
        titleFormat_ = text->text();
    }
}

void LootTargetBar::SetData(const std::string& profileImageUrl, const std::string& displayName,
                            std::int64_t lootAmount) {
    if (Core::UI::RemoteImageView* picture = profileImage.Get()) {
        picture->Load(profileImageUrl);
    }
    if (Engine::Text* text = title.Get()) {
        // The table's value when it has one (it may arrive after the bar was made), else the authored text.
        std::string format = titleFormat_;
        if (const auto* item = text->GetComponent<Dictionary::DictionaryTextItem>()) {
            format = item->Value().value_or(format);
        }
        text->set_text(Core::FormatValue(format, ToUpperInvariant(displayName)));
    }
    if (Engine::Text* amount = lootAmountText.Get()) {
        amount->set_text(Engine::Culture::Current().FormatN0(lootAmount));
    }
}

}  // namespace Tovu::Covel
