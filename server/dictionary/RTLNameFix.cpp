/*
 * Turns UTF-8 names into text for a plain left-to-right renderer, working in UTF-16 because ICU's
 * shaping and bidi calls take that form. ApplyRTLFixIfNeeded runs a fixed chain: decode, drop
 * diacritics, join letters, reorder, encode. Joining comes before reordering because the shaping
 * call is told to read its neighbours in logical order. ReverseRTLText is a simpler path that
 * flips the whole text. The conversion helpers report failure as an empty optional, and both
 * methods then return their input.
 */
#include "server/dictionary/RTLNameFix.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace Tovu::Dictionary {

namespace {

using U16 = std::vector<UChar>;

std::optional<U16> ToUtf16(std::string_view text) {
    // ICU lengths are int32_t, so a longer text is refused before the casts below could narrow its
    // size.
    if (text.size() > static_cast<std::size_t>(INT32_MAX / 2)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    // The first call has no buffer and just measures, so an overflow status is the expected
    // result; malformed UTF-8 gives another failure and ends here.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    // One extra unit leaves room for ICU's terminating zero, which the resize below cuts off
    // again. The status is reset because ICU calls do nothing when handed a failure.
    U16 out(static_cast<std::size_t>(length) + 1);
    status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                  static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::optional<std::string> ToUtf8(const U16& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strToUTF8(nullptr, 0, &length, text.data(), static_cast<int32_t>(text.size()), &status);
    // Measures first, as ToUtf16 does; an unpaired surrogate has no UTF-8 form and fails here.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) {
        return std::nullopt;
    }
    std::string out(static_cast<std::size_t>(length) + 1, '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(length));
    return out;
}

bool IsRtlLetter(UChar32 c) {
    // These ranges all lie below U+10000 and outside the surrogates, so a caller may test single
    // UTF-16 units.
    return (c >= 0x05D0 && c <= 0x05FF) || (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0xFB50 && c <= 0xFC3F) || (c >= 0xFE70 && c <= 0xFEFC);
}

// Arabic harakat, the superscript alef and Quranic marks, and Hebrew points and cantillation.
bool IsRtlDiacritic(UChar32 c) {
    // The gaps between the ranges leave in characters that stand on their own, such as the Hebrew
    // maqaf U+05BE and sof pasuq U+05C3.
    return (c >= 0x0591 && c <= 0x05BD) || c == 0x05BF || c == 0x05C1 || c == 0x05C2 || c == 0x05C4 ||
           c == 0x05C5 || c == 0x05C7 || (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) ||
           c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) || (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 ||
           c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

// Lets a unique_ptr close the ICU object on the early returns as well.
struct BidiCloser {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

std::string RTLNameFix::ApplyRTLFixIfNeeded(std::string_view text) {
    auto units = ToUtf16(text);
    if (!units || units->empty()) {
        return std::string(text);
    }
    // Diacritics out: the shaped letters carry none.
    U16 plain;
    plain.reserve(units->size());
    // U16_NEXT moves i past one or two units, so copying from start to i keeps a surrogate pair
    // whole.
    for (std::size_t i = 0; i < units->size();) {
        UChar32 c = 0;
        const std::size_t start = i;
        U16_NEXT(units->data(), i, units->size(), c);
        if (!IsRtlDiacritic(c)) {
            plain.insert(plain.end(), units->begin() + static_cast<std::ptrdiff_t>(start),
                         units->begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // A text made of diacritics alone becomes empty; it does not fall back to the input.
    if (plain.empty()) {
        return {};
    }

    // Join Arabic letters into presentation forms (digits untouched), in logical order.
    UErrorCode status = U_ZERO_ERROR;
    const auto length = static_cast<int32_t>(plain.size());
    // Shaping may change the length: the four letters of سلام become three units, since lam and
    // alef merge into one.
    U16 shaped(plain.size() * 2 + 1);
    const uint32_t options =
        U_SHAPE_LETTERS_SHAPE | U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_LENGTH_GROW_SHRINK;
    const int32_t shapedLength = u_shapeArabic(plain.data(), length, shaped.data(),
                                               static_cast<int32_t>(shaped.size()), options, &status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    shaped.resize(static_cast<std::size_t>(shapedLength));

    // Logical to visual order; the paragraph's direction is that of its first strong letter.
    std::unique_ptr<UBiDi, BidiCloser> bidi(ubidi_openSized(shapedLength, 0, &status));
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    // The bidi object refers to the shaped buffer without copying it, so that buffer must stay
    // alive and unchanged until the reordered text is written. Text without a strong letter is
    // laid out left to right.
    ubidi_setPara(bidi.get(), shaped.data(), shapedLength, UBIDI_DEFAULT_LTR, nullptr, &status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    // Reordering adds no units here and dropping controls can only shorten the text, so the shaped
    // length plus a terminator is enough. Mirroring swaps brackets in right-to-left runs so that
    // they still enclose their text.
    U16 visual(shaped.size() + 1);
    const int32_t visualLength =
        ubidi_writeReordered(bidi.get(), visual.data(), static_cast<int32_t>(visual.size()),
                             UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS, &status);
    if (U_FAILURE(status)) {
        return std::string(text);
    }
    visual.resize(static_cast<std::size_t>(visualLength));
    auto out = ToUtf8(visual);
    return out ? *out : std::string(text);
}

// Unlike the bidi path, this also turns Latin words and digits around ("ab שלום" gives "םולש ba"),
// and it neither joins letters nor drops diacritics.
std::string RTLNameFix::ReverseRTLText(std::string_view text) {
    auto units = ToUtf16(text);
    if (!units) {
        return std::string(text);
    }
    bool hasRtl = false;
    for (UChar unit : *units) {
        if (IsRtlLetter(unit)) {
            hasRtl = true;
            break;
        }
    }
    if (!hasRtl) {
        return std::string(text);
    }
    std::reverse(units->begin(), units->end());
    // Keep surrogate pairs (emoji and other characters beyond the first plane) whole.
    for (std::size_t i = 0; i + 1 < units->size(); ++i) {
        // The reversal left each pair as trail then lead, which is not valid UTF-16; swapping
        // restores it, and the extra step moves past the repaired pair.
        if (U16_IS_TRAIL((*units)[i]) && U16_IS_LEAD((*units)[i + 1])) {
            std::swap((*units)[i], (*units)[i + 1]);
            ++i;
        }
    }
    auto out = ToUtf8(*units);
    return out ? *out : std::string(text);
}

}  // namespace Tovu::Dictionary
