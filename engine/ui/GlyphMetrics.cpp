/*
 * Holds the glyph metrics that the whole process lays labels out with, plus a monospace fallback
 * that answers from the code point and the size alone. Current gives the installed object or the
 * fallback; Set swaps the object and raises the generation, which readers compare with the value
 * they cached.
 */
#include "engine/ui/GlyphMetrics.h"

namespace Tovu::Engine {

namespace {
struct MetricsState {
    std::shared_ptr<const IGlyphMetrics> current;
    // Starts at 1, so a cache whose own counter begins at 0 is stale before the first Set.
    std::uint64_t generation = 1;
};

MetricsState& State() {
    static MetricsState state;
    return state;
}

const MonospaceGlyphMetrics& StandIn() {
    static const MonospaceGlyphMetrics metrics;
    return metrics;
}

bool IsZeroWidth(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || c == 0xFEFF || (c >= 0x0300 && c <= 0x036F) || c == 0x2060;
}

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x1F300 && c <= 0x1FAFF) || (c >= 0x20000 && c <= 0x3FFFD);
}
}  // namespace

float MonospaceGlyphMetrics::Advance(std::string_view, char32_t codepoint, float size, bool) const {
    if (IsZeroWidth(codepoint)) {
        return 0;
    }
    // At size 20 a Latin letter advances 12 and a Hangul syllable 20.
    return (IsWide(codepoint) ? 1.0f : 0.6f) * size;
}

float MonospaceGlyphMetrics::Ascent(std::string_view, float size) const {
    return 0.8f * size;
}
float MonospaceGlyphMetrics::Descent(std::string_view, float size) const {
    return -0.2f * size;
}
float MonospaceGlyphMetrics::LineHeight(std::string_view, float size) const {
    return 1.2f * size;
}

const IGlyphMetrics& GlyphMetrics::Current() {
    const auto& s = State();
    // The caller gets no ownership: a later Set may free this object, so fetch it again instead of
    // keeping the reference.
    return s.current ? *s.current : StandIn();
}

void GlyphMetrics::Set(std::shared_ptr<const IGlyphMetrics> metrics) {
    auto& s = State();
    s.current = std::move(metrics);
    ++s.generation;
}

std::uint64_t GlyphMetrics::generation() {
    return State().generation;
}

}  // namespace Tovu::Engine
