#pragma once

#include <string>
#include <string_view>

namespace Tovu::Dictionary {

// Prepares player names for a text renderer that draws left to right and does not join Arabic letters.
class RTLNameFix {
public:
    RTLNameFix() = delete;

    // The UTF-8 text in display order: Arabic and Hebrew diacritics removed, Arabic letters joined into their
    // presentation forms, right-to-left runs reversed by the bidirectional algorithm (numbers and Latin runs
    // inside them keep their own order; Western digits stay Western), direction control marks dropped. A
    // left-to-right text without marks comes back as it was. Malformed UTF-8 is returned unchanged.
    static std::string ApplyRTLFixIfNeeded(std::string_view text);

    // The text with its UTF-16 units in reverse order when it holds a Hebrew or Arabic letter; otherwise the
    // text unchanged.
    static std::string ReverseRTLText(std::string_view text);
};

}  // namespace Tovu::Dictionary
