/*
 * Checks both name conversions against literal input and output pairs, covering plain Latin,
 * Hebrew, Arabic, mixed and malformed text. The expected strings are in display order, so an
 * editor that applies bidi itself may show them differently from how they are stored.
 */
#include "server/dictionary/RTLNameFix.h"

#include <gtest/gtest.h>

#include <string>

namespace Tovu::Dictionary {
namespace {

// The "ab שלום" case pins that a single right-to-left letter makes the whole text turn around,
// Latin part included.
TEST(RTLNameFix, ReverseOnlyTouchesRightToLeftTexts) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Player One", "Player One"}, {"", ""}, {"שלום", "םולש"}, {"ab שלום", "םולש ba"}, {"سلام", "مالس"},
        {"שלום😀", "😀םולש"},  // the emoji's surrogate pair stays whole
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RTLNameFix::ReverseRTLText(c.in), c.out) << c.in;
    }
}

TEST(RTLNameFix, ApplyGivesDisplayOrderWithJoinedLetters) {
    struct Case {
        const char* name;
        const char* in;
        const char* out;
    };
    // The literal with the direction marks is split before "Bob" because B is a hex digit and
    // would otherwise be read as part of the preceding escape.
    const Case cases[] = {
        {"latin unchanged", "Player One 42", "Player One 42"},
        {"empty", "", ""},
        {"hebrew reversed", "שלום", "םולש"},
        {"hebrew points dropped", "שָׁלוֹם", "םולש"},
        {"hebrew with digits kept in order", "דוד 123", "123 דוד"},
        // سلام: seen medial/initial forms, lam-alef ligature, final meem; visual order reversed.
        {"arabic shaped", "سلام", "\xEF\xBB\xA1\xEF\xBB\xBC\xEF\xBA\xB3"},
        {"arabic harakat dropped", "سَلَام", "\xEF\xBB\xA1\xEF\xBB\xBC\xEF\xBA\xB3"},
        {"arabic digits western", "علي 7", "7 \xEF\xBB\xB2\xEF\xBB\xA0\xEF\xBB\x8B"},
        {"direction marks dropped",
         "\xE2\x80\x8F"
         "Bob\xE2\x80\x8E",
         "Bob"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RTLNameFix::ApplyRTLFixIfNeeded(c.in), c.out) << c.name;
    }
}

// Both inputs give the same result: the first is a left-to-right paragraph, while the second
// starts with Hebrew, so its first word goes to the right edge.
TEST(RTLNameFix, MixedNameReordersOnlyTheRightToLeftRun) {
    EXPECT_EQ(RTLNameFix::ApplyRTLFixIfNeeded("Ann שלום"), "Ann םולש");
    EXPECT_EQ(RTLNameFix::ApplyRTLFixIfNeeded("שלום Ann"), "Ann םולש");
}

TEST(RTLNameFix, MalformedUtf8ComesBackUnchanged) {
    // The bytes FF and FE never occur in UTF-8, so decoding fails and both methods take their
    // fallback.
    const std::string bad = "ab\xFF\xFE";
    EXPECT_EQ(RTLNameFix::ApplyRTLFixIfNeeded(bad), bad);
    EXPECT_EQ(RTLNameFix::ReverseRTLText(bad), bad);
}

}  // namespace
}  // namespace Tovu::Dictionary
