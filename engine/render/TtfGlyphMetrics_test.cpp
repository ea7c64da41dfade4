/*
 * Checks the font-backed metrics on the machine's real fonts, first directly and then through a
 * Text label. The last test switches the metrics used by the UI, so it takes the label's monospace
 * width before installing.
 */
#include "engine/render/TtfGlyphMetrics.h"

#include "engine/render/FontLibrary.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine {
namespace {

class TtfGlyphMetricsTest : public UiTesting::UiTest {};

TEST_F(TtfGlyphMetricsTest, TheFontsOfTheSystemAreThere) {
    EXPECT_TRUE(FontLibrary::Shared().available());
}

TEST_F(TtfGlyphMetricsTest, MeasuresAreProportionalAndScaleWithTheSize) {
    TtfGlyphMetrics m;
    // Monospace widths would be equal, so the 1.5 factor shows that a real font answered.
    EXPECT_GT(m.Advance("", 'W', 40, false), 1.5f * m.Advance("", 'i', 40, false));
    EXPECT_NEAR(m.Advance("", 'W', 80, false), 2 * m.Advance("", 'W', 40, false), 1e-3f);
    EXPECT_GT(m.Advance("", 'a', 40, true), m.Advance("", 'a', 40, false));
    EXPECT_GT(m.Ascent("", 40), 0);
    EXPECT_LT(m.Descent("", 40), 0);
    // Descent is negative, so subtracting it adds the depth below the baseline; 0.5 allows for
    // rounding.
    EXPECT_GE(m.LineHeight("", 40), m.Ascent("", 40) - m.Descent("", 40) - 0.5f);
    // Every face has its own widths; an unknown family measures as the default one.
    EXPECT_NE(m.Advance("DejaVuSansMono", 'i', 40, false), m.Advance("", 'i', 40, false));
    EXPECT_EQ(m.Advance("NoSuchFont", 'W', 40, false), m.Advance("", 'W', 40, false));
}

TEST_F(TtfGlyphMetricsTest, InstalledMetricsLayLabelsOutAgain) {
    auto* canvas = MakeCanvas("C");
    auto* label = MakeRect("L", canvas->transform(), Rect(0, 0, 500, 100))->AddComponent<Text>();
    label->set_text("iiii");
    label->set_fontSize(40);
    const float monospace = label->preferredWidth();
    EXPECT_FLOAT_EQ(monospace, 4 * 0.6f * 40);

    ASSERT_TRUE(TtfGlyphMetrics::Install());
    EXPECT_TRUE(TtfGlyphMetrics::IsInstalled());
    const std::uint64_t generation = GlyphMetrics::generation();
    EXPECT_TRUE(TtfGlyphMetrics::Install());
    EXPECT_EQ(GlyphMetrics::generation(), generation);  // installing twice does not lay everything out again

    TtfGlyphMetrics m;
    // The label itself was not touched; only the installed metrics changed.
    EXPECT_NEAR(label->preferredWidth(), 4 * m.Advance("", 'i', 40, false), 1e-3f);
    EXPECT_LT(label->preferredWidth(), monospace);
}

}  // namespace
}  // namespace Tovu::Engine
