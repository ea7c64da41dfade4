/*
 * Pixel tests for a painter that saves work by copying opaque textures, keeping stretched ones and
 * skipping hidden items. The first suite builds canvas scenes from a table and compares several
 * frames, under different mixes of savings, with stored PNGs. The second feeds the same hand-made
 * lists to two renderers, one with the savings off, and compares their pictures as well as their
 * running counts of kept copies and hidden items. The last suite draws items with turned corners
 * and looks at single pixels. Kept copies depend on earlier frames, so the order and number of
 * renders in a test matter.
 */
#include "engine/render/SdlPainter.h"

#include <SDL_image.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/RenderTesting.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace Tovu::Engine {
namespace {

// The pictures every case must draw, byte for byte (RGBA, alpha included). They were drawn by the painter
// that blended and stretched every texture on every draw; the savings it makes now must not move a pixel,
// so the tolerance is 0. Run with TOVU_WRITE_PAINTER_REFERENCES=1 to draw them afresh (only after a change
// that is meant to alter pixels, and look at them before keeping them).
const std::filesystem::path kReferences =
    std::filesystem::path(__FILE__).parent_path() / "testdata" / "painter";

// Pictures are drawn at a third of the canvas (180 x 320 for 540 x 960), so every texture is stretched.
constexpr int kWidth = 180;
// Same 3:1 ratio as the width: 960 / 3 = 320. Changing either size makes the stored pictures fail
// the size checks until they are drawn afresh.
constexpr int kHeight = 320;
constexpr Rect kScreen(0, 0, 540, 960);

// w x h pixels, every one opaque: red across, green up, a little blue.
std::shared_ptr<Texture2D> OpaqueGradient(int w, int h) {
    // Needs w and h of at least 2, because the colour ramps divide by w - 1 and h - 1. For w = 5,
    // red runs 0, 0.25, 0.5, 0.75, 1 across the columns.
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            t->SetPixel(x, y,
                        Color(static_cast<float>(x) / static_cast<float>(w - 1),
                              static_cast<float>(y) / static_cast<float>(h - 1), 0.3f, 1));
        }
    }
    return t;
}

// The same colours with alpha running from clear at one corner to opaque at the other.
std::shared_ptr<Texture2D> TranslucentGradient(int w, int h) {
    auto t = OpaqueGradient(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color c = t->GetPixel(x, y);
            // The divisor is x + y at the far corner, so alpha ends at exactly 1. In a 5 x 5
            // texture (0, 0) gets 0 / 8 = 0, (2, 2) gets 4 / 8 = 0.5 and (4, 4) gets 8 / 8 = 1.
            // One pixel below 1 is enough to make the texture as a whole need blending.
            c.a = static_cast<float>(x + y) / static_cast<float>(w + h - 2);
            t->SetPixel(x, y, c);
        }
    }
    return t;
}

// 3 x 3 pixels: an opaque ring around a half-clear middle, for nine slicing.
std::shared_ptr<Texture2D> Ring() {
    auto t = std::make_shared<Texture2D>(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Only the pixel at (1, 1) is translucent, yet that rules out plain copying for the
            // whole texture, the opaque border slices included.
            t->SetPixel(x, y, x == 1 && y == 1 ? Color(1, 1, 1, 0.5f) : Color(0.9f, 0.1f, 0.2f, 1));
        }
    }
    return t;
}

// With no difference the position stays (-1, -1), so look at `differing` before using it.
struct PixelDiff {
    int differing = 0;
    int worst = 0;  // the largest difference of one channel, 0..255
    int firstX = -1, firstY = -1;
};

// Compares RGBA bytes pixel by pixel and stops at the end of the shorter buffer, so a missing tail
// is not counted as a difference. Callers must make sure first that both pictures have the same
// size.
PixelDiff Compare(const std::vector<std::uint8_t>& actual, const std::vector<std::uint8_t>& expected,
                  int width) {
    PixelDiff d;
    for (std::size_t i = 0; i + 3 < actual.size() && i + 3 < expected.size(); i += 4) {
        int worst = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            worst = std::max(worst,
                             std::abs(static_cast<int>(actual[i + c]) - static_cast<int>(expected[i + c])));
        }
        if (worst > 0) {
            // The post-increment makes this true for the first differing pixel only, which fixes
            // the reported position. With a width of 180, pixel 725 gives x = 725 % 180 = 5 and y
            // = 725 / 180 = 4.
            if (d.differing++ == 0) {
                d.firstX = static_cast<int>(i / 4) % width;
                d.firstY = static_cast<int>(i / 4) / width;  // rows from the top
            }
            d.worst = std::max(d.worst, worst);
        }
    }
    return d;
}

// The RGBA bytes of a PNG, rows from the top; empty when it cannot be read.
std::vector<std::uint8_t> ReadPng(const std::filesystem::path& path, int& width, int& height) {
    // On failure `width` and `height` keep what the caller put in them, so the empty vector is the
    // sign to test for.
    std::vector<std::uint8_t> out;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) {
        return out;
    }
    // A PNG may load as palette or RGB without alpha. RGBA32 puts the bytes in R, G, B, A order on
    // either endianness, which is the layout Compare steps through.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result of the conversion is checked, so the loaded surface is released on
    // both paths.
    SDL_FreeSurface(loaded);
    if (!rgba) {
        return out;
    }
    width = rgba->w;
    height = rgba->h;
    out.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int row = 0; row < height; ++row) {
        // A surface row may be padded, so the source advances by `pitch` while the output is
        // packed at width * 4 bytes. One copy of the whole block would shift every row after the
        // first if there were padding.
        const auto* src =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(row) * rgba->pitch;
        std::copy(src, src + static_cast<std::ptrdiff_t>(width) * 4,
                  out.begin() + static_cast<std::ptrdiff_t>(row) * width * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

// One scene. `name` serves both as the reference's file name and as the test's suffix, so it must
// be unique and hold only letters, digits and underscores, as GoogleTest requires of parameter
// names. Renaming a case means renaming its PNG too.
struct PictureCase {
    const char* name;
    std::function<void(UiTesting::UiTest&, Transform* canvas)> build;
};

class SdlPainterPixelTest : public UiTesting::UiTest, public ::testing::WithParamInterface<PictureCase> {
protected:
    // Runs before the test body, and so before the test creates its first OffscreenRenderer.
    SdlPainterPixelTest() { RenderTesting::UseDummyDrivers(); }

public:
    // Helpers the cases build with (public: the case table calls them through the fixture).
    static Image* Picture(Transform* parent, Rect rect, std::shared_ptr<Texture2D> texture,
                          Color tint = Color::White()) {
        Image* image = MakeBox("Picture", parent, rect, tint);
        image->set_sprite(Sprite::Create(std::move(texture)));
        return image;
    }
    static RawImage* Raw(Transform* parent, Rect rect, std::shared_ptr<Texture2D> texture, Rect uv,
                         Color tint = Color::White()) {
        auto* raw = MakeRect("Raw", parent, rect)->AddComponent<RawImage>();
        raw->set_texture(std::move(texture));
        raw->set_uvRect(uv);
        raw->set_color(tint);
        return raw;
    }
    static Text* Label(Transform* parent, Rect rect, const std::string& text, float size) {
        auto* label = MakeRect("Label", parent, rect)->AddComponent<Text>();
        label->set_text(text);
        label->set_fontSize(size);
        label->set_alignment(TextAnchor::MiddleCenter);
        return label;
    }
    using UiTest::MakeBox;
    using UiTest::MakeRect;
};

const Color kSky(0.2f, 0.6f, 0.9f);
using T = SdlPainterPixelTest;

// Rects are in canvas units and land at a third of that in pixels. The order of calls decides what
// is drawn over what, so moving a line can change a reference picture.
const PictureCase kCases[] = {
    {"opaque_stretched",
     [](UiTesting::UiTest&, Transform* c) {
         T::MakeBox("Sky", c, kScreen, kSky);
         T::Picture(c, Rect(30, 40, 300, 200), OpaqueGradient(16, 12));
         // Chosen to miss whole pixels: the left edge falls at 333.3 / 3 = 111.1 and the width is
         // 151.9 / 3 = 50.6 pixels. A kept copy has a whole pixel size and must still land exactly
         // where a direct stretch would.
         T::Picture(c, Rect(333.3f, 500.7f, 151.9f, 77.2f), OpaqueGradient(7, 5));
         T::Picture(c, Rect(-60, 700, 200, 300), OpaqueGradient(9, 9));    // running off the picture
         T::Picture(c, Rect(200, 300, 60, 60), OpaqueGradient(180, 320));  // shrunk
     }},
    {"translucent_stretched",
     [](UiTesting::UiTest&, Transform* c) {
         // An opaque backdrop with varying colours, so that a mistake in blending the translucent
         // pictures above shows as a different colour.
         T::Picture(c, kScreen, OpaqueGradient(4, 4));
         T::Picture(c, Rect(20, 100, 400, 300), TranslucentGradient(16, 12));
         T::Picture(c, Rect(220, 250, 300, 500), TranslucentGradient(5, 9));
         T::Picture(c, Rect(400, -50, 200, 200), TranslucentGradient(8, 8));
     }},
    {"tinted",
     [](UiTesting::UiTest&, Transform* c) {
         T::MakeBox("Sky", c, kScreen, kSky);
         // The same kind of opaque texture appears twice: here the tint's alpha is 1, so it may be
         // copied, while the next one has 0.5 and must blend although each of its texels is
         // opaque.
         T::Picture(c, Rect(20, 20, 240, 240), OpaqueGradient(8, 8), Color(0.5f, 1, 0.8f, 1));
         T::Picture(c, Rect(280, 20, 240, 240), OpaqueGradient(8, 8), Color(1, 1, 1, 0.5f));
         T::Picture(c, Rect(20, 300, 240, 240), TranslucentGradient(8, 8), Color(0.2f, 0.9f, 1, 0.7f));
         T::MakeBox("HalfBox", c, Rect(280, 300, 240, 240), Color(1, 0.5f, 0, 0.4f));
         GameObject* group = T::MakeRect("Faded", c, Rect(0, 600, 540, 360));
         // The fade comes from the group here, while the picture's own tint stays white. The alpha
         // that decides between copying and blending therefore has to include the group's.
         group->AddComponent<CanvasGroup>()->set_alpha(0.6f);
         T::Picture(group->transform(), Rect(40, 620, 460, 300), OpaqueGradient(6, 6));
     }},
    {"tiled",
     [](UiTesting::UiTest&, Transform* c) {
         T::MakeBox("Sky", c, kScreen, kSky);
         // 2.5 x 1.5 repeats need three columns and two rows of tiles, the last of each cut short.
         // One repeat is 540 / 2.5 = 216 units wide, or 72 pixels.
         T::Raw(c, Rect(0, 0, 540, 300), OpaqueGradient(6, 4), Rect(0, 0, 2.5f, 1.5f));
         // Starts inside a tile on both axes: u runs from -0.25 to 2.75 and v from 0.5 to 2.5, so
         // the first and last tiles are partial and u begins below zero.
         T::Raw(c, Rect(30, 350, 480, 250), TranslucentGradient(6, 4), Rect(-0.25f, 0.5f, 3, 2));
         T::Raw(c, Rect(30, 650, 480, 250), OpaqueGradient(6, 4), Rect(1, 1, -1, -1));  // flipped both ways
     }},
    {"nine_sliced",
     [](UiTesting::UiTest&, Transform* c) {
         T::MakeBox("Sky", c, kScreen, kSky);
         auto sprite = Sprite::Create(Ring(), Rect(0, 0, 3, 3), "Ring", SpriteBorder{1, 1, 1, 1});
         // Two sizes of one sprite. The second is about 30.3 x 15.7 pixels, so its slices meet at
         // fractional positions.
         for (Rect r : {Rect(30, 30, 480, 300), Rect(100, 500, 91, 47)}) {
             Image* panel = T::MakeBox("Panel", c, r);
             panel->set_sprite(sprite);
             panel->set_type(Image::Type::Sliced);
         }
         // Borders of 4 in a 12 x 12 texture give nine parts of 4 x 4 texels. Stretched copies are
         // keyed by source rectangle as well as by size, so parts of one texture must not be taken
         // for each other.
         auto opaque =
             Sprite::Create(OpaqueGradient(12, 12), Rect(0, 0, 12, 12), "Frame", SpriteBorder{4, 4, 4, 4});
         Image* frame = T::MakeBox("Frame", c, Rect(250, 450, 260, 400), Color(1, 1, 1, 1));
         frame->set_sprite(opaque);
         frame->set_type(Image::Type::Sliced);
     }},
    {"masked",
     [](UiTesting::UiTest&, Transform* c) {
         T::MakeBox("Sky", c, kScreen, kSky);
         GameObject* mask = T::MakeRect("Mask", c, Rect(100, 200, 300, 400));
         mask->AddComponent<RectMask2D>();
         // The mask spans 100 to 400 across and 200 to 600 up, and this picture 50 to 650 and 150
         // to 450, so the clip cuts it on the left, right and bottom. A stretch cut by a clip has
         // to sample as SDL does without a kept copy.
         T::Picture(mask->transform(), Rect(50, 150, 600, 300), OpaqueGradient(10, 10));
         T::Picture(mask->transform(), Rect(150, 300, 400, 400), TranslucentGradient(10, 10));
         T::MakeBox("Covering", mask->transform(), Rect(0, 500, 540, 200), Color(0, 0.5f, 0, 1));
         T::Label(mask->transform(), Rect(0, 420, 540, 80), "Clipped text that runs wide", 40);
     }},
    {"text",
     [](UiTesting::UiTest&, Transform* c) {
         T::Picture(c, kScreen, OpaqueGradient(3, 3));
         T::Label(c, Rect(20, 700, 500, 120), "Hello <b>World</b>", 60);
         T::Label(c, Rect(20, 450, 500, 120), "<color=#FFEE00>Gold</color> 1,234,567", 48);
         // Two font sizes in one label, so glyphs of different sizes share a run.
         T::Label(c, Rect(20, 200, 500, 200), "<size=90>Big</size> small", 36);
     }},
    {"covered",
     [](UiTesting::UiTest&, Transform* c) {
         // Things hidden, wholly or in part, by the opaque items drawn over them.
         T::MakeBox("Sky", c, kScreen, kSky);
         T::Picture(c, Rect(10, 10, 300, 300), TranslucentGradient(8, 8));
         T::Label(c, Rect(20, 100, 280, 80), "Hidden", 40);
         T::Picture(c, Rect(0, 0, 320, 320), OpaqueGradient(5, 5));  // covers the two before it
         // The next box covers only the middle of this one, so this must still be drawn: dropping
         // it would lose the red frame around the green.
         T::MakeBox("Under", c, Rect(300, 300, 200, 200), Color(1, 0, 0, 1));
         T::MakeBox("Over", c, Rect(350.5f, 350.5f, 100, 100), Color(0, 1, 0, 1));  // only part of it
         T::Picture(c, Rect(100, 600, 200, 200), OpaqueGradient(4, 4));
         // Same rect as the picture before it, but the alpha of 0.99 lets a little of that one
         // through, so it must not count as hidden.
         T::Picture(c, Rect(100, 600, 200, 200), OpaqueGradient(6, 6), Color(1, 1, 1, 0.99f));  // blends
         GameObject* mask = T::MakeRect("Mask", c, Rect(320, 600, 100, 100));
         mask->AddComponent<RectMask2D>();
         T::Picture(c, Rect(300, 580, 200, 200), TranslucentGradient(6, 6));
         T::Picture(mask->transform(), Rect(300, 580, 200, 200),
                    OpaqueGradient(6, 6));  // covers only the mask
     }},
    {"radial_and_particles",
     [](UiTesting::UiTest&, Transform* c) {
         T::MakeBox("Sky", c, kScreen, kSky);
         Image* timer = T::Picture(c, Rect(60, 500, 300, 300), OpaqueGradient(8, 8));
         timer->set_type(Image::Type::Filled);
         timer->set_fillMethod(Image::FillMethod::Radial360);
         // A partial turn makes this a fan of triangles and not a quad, which is drawn without a
         // kept stretched copy.
         timer->set_fillAmount(0.3f);
         GameObject* fx = GameObject::Create("Sparks");
         auto* particles = fx->AddComponent<ParticleSystem>();
         // The scene is ticked again for every frame and every mix of savings, and all are held to
         // one picture. So nothing is emitted by itself, the particles have no speed or gravity,
         // and a lifetime of 100 is meant to outlast the run.
         particles->emission.enabled = false;
         particles->main.playOnAwake = false;
         particles->main.gravityModifier = 0;
         ParticleSystem::EmitParams at;
         at.velocity = Vec3(0, 0, 0);
         at.startLifetime = 100;
         at.startSize = 90;
         at.startColor = Color(1, 1, 0, 0.8f);
         for (float x : {100.f, 250.f, 400.f}) {
             at.position = Vec3(x, 250, 0);
             particles->Emit(at, 1);
         }
         T::Picture(c, Rect(200, 150, 100, 200), OpaqueGradient(4, 4));  // over the particles' canvas
     }},
};

// Three frames running: the first draws everything afresh, later ones reuse what the painter kept.
constexpr int kFrames = 3;

// `name` appears only in failure messages, so unlike a PictureCase name it may hold spaces.
struct SavingsCase {
    const char* name;
    OffscreenRenderer::Savings savings;
};
// All, none, then each saving alone, so that a failure points at the saving which moved the
// pixels. A failure under "no savings" means that the plain drawing itself has changed.
const SavingsCase kSavings[] = {
    {"all savings", {true, true, true}},
    {"no savings", {false, false, false}},
    {"only copying opaque textures", {true, false, false}},
    {"only stretching once", {false, true, false}},
    {"only skipping hidden items", {false, false, true}},
};

TEST_P(SdlPainterPixelTest, DrawsTheReferencePictureExactly) {
    const PictureCase& pc = GetParam();
    Canvas* canvas = MakeCanvas("C");
    pc.build(*this, canvas->transform());
    const std::filesystem::path reference = kReferences / (std::string(pc.name) + ".png");
    // Only the exact value "1" writes references; any other value, or none, compares as usual.
    if (const char* write = std::getenv("TOVU_WRITE_PAINTER_REFERENCES");
        write && std::string(write) == "1") {
        OffscreenRenderer renderer(kWidth, kHeight);
        // References are drawn with the savings off; otherwise an error in a saving would be
        // stored as the expected picture.
        renderer.set_savings({false, false, false});
        h.Tick();
        renderer.RenderFrame();
        std::filesystem::create_directories(kReferences);
        ASSERT_TRUE(renderer.SavePng(reference.string()));
        // Skipped and not passed, because nothing was compared in this run.
        GTEST_SKIP() << "wrote " << reference;
    }
    int width = 0, height = 0;
    const std::vector<std::uint8_t> expected = ReadPng(reference, width, height);
    // Fatal checks come before Compare, which would otherwise find no difference in an empty
    // picture.
    ASSERT_FALSE(expected.empty()) << "no reference picture at " << reference;
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    for (const SavingsCase& sc : kSavings) {
        // A fresh renderer for each mix, so that no copies or frame counts carry over from the
        // last one, while the scene itself is built once.
        OffscreenRenderer renderer(kWidth, kHeight);
        renderer.set_savings(sc.savings);
        for (int frame = 0; frame < kFrames; ++frame) {
            h.Tick();
            renderer.RenderFrame();
            const PixelDiff d = Compare(renderer.ReadPixels()->pixels(), expected, kWidth);
            if (d.differing > 0) {
                const std::filesystem::path got =
                    std::filesystem::temp_directory_path() / (std::string("painter-") + pc.name + "-got.png");
                renderer.SavePng(got.string());
                // Not fatal, so the remaining mixes still run after this one has failed.
                ADD_FAILURE() << pc.name << " with " << sc.name << ", frame " << frame << ": " << d.differing
                              << " pixels differ (by up to " << d.worst << " of 255), the first at ("
                              << d.firstX << ", " << d.firstY << ") from the top left; the picture drawn is "
                              << got;
                // One report for each mix is enough; later frames of it would mostly repeat the
                // message.
                break;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, SdlPainterPixelTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             // The table's name replaces GoogleTest's index, so a failing picture
                             // can be told from the test's name.
                             return std::string(info.param.name);
                         });

// Hand-made lists, drawn at one pixel per unit into kWidth x kHeight.
UiDrawItem RawItem(std::shared_ptr<Texture2D> texture, Rect rect, Color color = Color::White()) {
    // Leaves `uv`, `clipped` and `corners` at their defaults, which the tests below treat as a
    // whole, unclipped and upright picture.
    UiDrawItem item;
    item.kind = UiDrawItem::Kind::RawImage;
    item.texture = std::move(texture);
    item.rect = rect;
    item.color = color;
    return item;
}

// No texture and the default kind: a plain rectangle in one colour.
UiDrawItem Box(Rect rect, Color color) {
    UiDrawItem item;
    item.rect = rect;
    item.color = color;
    return item;
}

// Both renderers live for the whole test and see the same lists in the same order, so each
// DrawBoth is one more frame for their kept copies and their counts.
class SdlPainterSavingsTest : public ::testing::Test {
protected:
    SdlPainterSavingsTest() {
        RenderTesting::UseDummyDrivers();
        // Only this one is changed; `saving` keeps its default settings, which the expected counts
        // below rely on.
        plain.set_savings({false, false, false});
    }

    // Draws `items` with and without the savings; the pictures must be the same, byte for byte.
    void DrawBoth(const std::vector<UiDrawItem>& items) {
        const RenderList list = RenderList::Merge(items, {});
        saving.Render(list);
        plain.Render(list);
        const PixelDiff d = Compare(saving.ReadPixels()->pixels(), plain.ReadPixels()->pixels(), kWidth);
        EXPECT_EQ(d.differing, 0) << "by up to " << d.worst << " of 255, the first at (" << d.firstX << ", "
                                  << d.firstY << ") from the top left";
    }

    // The renderers install the real glyph metrics process-wide; the stand-in is put back however the test
    // ends (declared first, so it runs after the renderers are gone).
    struct StandInMetricsAfterwards {
        ~StandInMetricsAfterwards() { GlyphMetrics::Reset(); }
    } metrics_;
    OffscreenRenderer saving{kWidth, kHeight};
    OffscreenRenderer plain{kWidth, kHeight};
};

TEST_F(SdlPainterSavingsTest, ATextureDrawnAtOneSizeIsStretchedOnceAndKept) {
    auto opaque = OpaqueGradient(16, 12);
    auto translucent = TranslucentGradient(5, 5);
    for (int frame = 1; frame <= 5; ++frame) {
        // The counter adds up over frames: 0 after the first, then 2 from the second on. A copy
        // made again by mistake would show as 3 or more.
        DrawBoth({RawItem(opaque, Rect(10, 10, 100, 70)), RawItem(translucent, Rect(60, 60, 90, 90))});
        // Asked for in two frames running, then kept: one copy of each.
        EXPECT_EQ(saving.paintCounts().stretchedCopies, frame == 1 ? 0 : 2) << "frame " << frame;
    }
    EXPECT_EQ(plain.paintCounts().stretchedCopies, 0);
}

TEST_F(SdlPainterSavingsTest, ASizeThatChangesEveryFrameIsStretchedAsItIsDrawn) {
    auto texture = OpaqueGradient(16, 12);
    for (int frame = 1; frame <= 5; ++frame) {
        // The widths are 70, 80, 90, 100 and 110, so no size is asked for in two frames running
        // and no copy is worth making.
        DrawBoth({RawItem(texture, Rect(10, 10, 60.f + 10.f * static_cast<float>(frame), 70))});
    }
    EXPECT_EQ(saving.paintCounts().stretchedCopies, 0);
}

TEST_F(SdlPainterSavingsTest, AStretchedCopyFollowsItsTexture) {
    auto texture = OpaqueGradient(16, 12);
    const std::vector<UiDrawItem> items{RawItem(texture, Rect(10, 10, 100, 70))};
    // Two frames are needed: the first only notes the size, the second makes the copy that the
    // invalidation must later drop.
    DrawBoth(items);
    DrawBoth(items);
    ASSERT_EQ(saving.paintCounts().stretchedCopies, 1);
    // Pixels changed in place show after an invalidation, stretched afresh.
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x) {
            texture->SetPixel(x, y, Color(0, 0, 1));
        }
    }
    saving.InvalidateTexture(texture.get());
    // The plain renderer keeps uploaded textures too, so without this it would go on drawing the
    // old pixels and the comparison would fail.
    plain.InvalidateTexture(texture.get());
    for (int frame = 0; frame < 3; ++frame) {
        DrawBoth(items);
        // (60, 45) is the centre of the rect, which spans 10 to 110 and 10 to 80, well away from
        // its edges.
        EXPECT_COLOR_NEAR(saving.GetPixel(60, 45), Color(0, 0, 1));
    }
    // One copy from before the invalidation and one made in the second frame after it; the third
    // frame reuses that.
    EXPECT_EQ(saving.paintCounts().stretchedCopies, 2);
    // A texture that has gone takes its copies with it; a new one drawn there is its own.
    texture.reset();
    auto green = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            green->SetPixel(x, y, Color(0, 1, 0));
        }
    }
    for (int frame = 0; frame < 3; ++frame) {
        DrawBoth({RawItem(green, Rect(10, 10, 100, 70))});
        EXPECT_COLOR_NEAR(saving.GetPixel(60, 45), Color(0, 1, 0));
    }
}

// `hides` is the count for one frame, from 0 to 4, and the test multiplies it by the number of
// frames.
struct HiddenCase {
    const char* name;
    UiDrawItem over;  // drawn above a sky, a translucent picture, a label and a box
    int hides;        // how many of those four it hides
};

// Takes the item by value and returns it changed, so that table entries can be nested, as in
// Clipped(Box(...), clip).
UiDrawItem Clipped(UiDrawItem item, Rect clip) {
    item.clipped = true;
    item.clip = clip;
    return item;
}

UiDrawItem Uv(UiDrawItem item, Rect uv) {
    item.uv = uv;
    return item;
}

// Defined before kHidden, which reads kOver while it is being built: objects in one file are
// initialised in the order they are defined. kOver reaches 10 units beyond this on each side.
const Rect kUnder(20, 20, 120, 120);
const Rect kOver(10, 10, 140, 140);

class SdlPainterHiddenTest : public SdlPainterSavingsTest,
                             public ::testing::WithParamInterface<HiddenCase> {};

TEST_P(SdlPainterHiddenTest, ItemsUnderAnOpaqueRectangleAreSkipped) {
    const HiddenCase& hc = GetParam();
    UiDrawItem label;
    label.kind = UiDrawItem::Kind::TextRun;
    label.text = "Tovu";
    label.fontSize = 30;
    label.rect = Rect(40, 60, 80, 30);
    label.baseline = 68;
    label.color = Color(1, 1, 1);
    // The covering item goes last, since only later items can hide earlier ones. The half-clear
    // red box can be hidden but hides nothing itself. A cover starting at 25, for example, hides
    // this box, which starts at 30, but not the picture, which starts at 20.
    const std::vector<UiDrawItem> items{Box(Rect(0, 0, 180, 320), Color(0.2f, 0.6f, 0.9f)),
                                        RawItem(TranslucentGradient(6, 6), kUnder), label,
                                        Box(Rect(30, 30, 50, 50), Color(1, 0, 0, 0.5f)), hc.over};
    for (int frame = 0; frame < kFrames; ++frame) {
        DrawBoth(items);
    }
    // Counts add up over the frames: a case that hides 2 items expects 2 * 3 = 6. DrawBoth has
    // already checked that skipping them left the picture unchanged.
    EXPECT_EQ(saving.paintCounts().hiddenItems, hc.hides * kFrames);
    EXPECT_EQ(plain.paintCounts().hiddenItems, 0);
}

// The picture and the box lie inside kOver; the label's characters may reach out of its box, so only a
// rectangle over the whole picture hides it.
const HiddenCase kHidden[] = {
    {"OpaqueBox", Box(kOver, Color(0, 1, 0)), 2},
    {"OpaqueBoxOverEverything", Box(Rect(0, 0, 180, 320), Color(0, 1, 0)), 4},
    {"OpaqueTexture", RawItem(OpaqueGradient(7, 7), kOver), 2},
    {"OpaqueTextureTinted", RawItem(OpaqueGradient(7, 7), kOver, Color(0.5f, 1, 0.2f)), 2},
    {"OpaqueTextureFadedByItsTint", RawItem(OpaqueGradient(7, 7), kOver, Color(1, 1, 1, 0.98f)), 0},
    {"TranslucentBox", Box(kOver, Color(0, 1, 0, 0.99f)), 0},
    {"TranslucentTexture", RawItem(TranslucentGradient(7, 7), kOver), 0},
    {"CoveringOnlyTheBox", Box(Rect(25, 25, 140, 140), Color(0, 1, 0)), 1},
    {"ClippedToLessThanTheBox", Clipped(Box(kOver, Color(0, 1, 0)), Rect(10, 10, 60, 140)), 0},
    {"ClippedToMoreThanThePicture", Clipped(Box(kOver, Color(0, 1, 0)), Rect(0, 0, 180, 200)), 2},
    {"Repeating", Uv(RawItem(OpaqueGradient(7, 7), kOver), Rect(0, 0, 2, 1)), 0},
    {"Flipped", Uv(RawItem(OpaqueGradient(7, 7), kOver), Rect(1, 0, -1, 1)), 0},
};

INSTANTIATE_TEST_SUITE_P(Covers, SdlPainterHiddenTest, ::testing::ValuesIn(kHidden),
                         [](const ::testing::TestParamInfo<HiddenCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace Tovu::Engine

namespace Tovu::Engine {
namespace {

// A square of `side` pixels around `center`, turned by `degrees`, as corners lower-left, upper-left,
// upper-right, lower-right (y up).
std::array<Vec2, 4> TurnedSquare(Vec2 center, float side, float degrees) {
    // A positive angle turns counter-clockwise, as y points up. For centre (90, 160), side 40 and
    // 45 degrees, h is 20 and the corner (-20, -20) moves to (0, -28.3), giving (90, 131.7): the
    // lower-left corner becomes the bottom tip.
    const float a = degrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a), h = side / 2;
    const Vec2 local[4] = {Vec2(-h, -h), Vec2(-h, h), Vec2(h, h), Vec2(h, -h)};
    std::array<Vec2, 4> out;
    for (int i = 0; i < 4; ++i) {
        out[static_cast<std::size_t>(i)] =
            Vec2(center.x + local[i].x * c - local[i].y * s, center.y + local[i].x * s + local[i].y * c);
    }
    return out;
}

class SdlPainterTurnedTest : public ::testing::Test {
protected:
    SdlPainterTurnedTest() { RenderTesting::UseDummyDrivers(); }

    // The pixel at (x, y) counted from the lower left, as RGBA.
    std::array<std::uint8_t, 4> PixelAt(const Texture2D& picture, int x, int y) const {
        // The pixel rows run from the top, so y is flipped: (64, 134) is in row 319 - 134 = 185,
        // at byte (185 * 180 + 64) * 4 = 133456. The position is not checked, so it must lie
        // inside the picture.
        const std::size_t at =
            (static_cast<std::size_t>(kHeight - 1 - y) * kWidth + static_cast<std::size_t>(x)) * 4;
        const auto& p = picture.pixels();
        return {p[at], p[at + 1], p[at + 2], p[at + 3]};
    }

    struct StandInMetricsAfterwards {
        ~StandInMetricsAfterwards() { GlyphMetrics::Reset(); }
    } metrics_;
    OffscreenRenderer renderer{kWidth, kHeight};
};

TEST_F(SdlPainterTurnedTest, AnItemWithTurnedCornersIsDrawnOverThemNotOverItsBox) {
    UiDrawItem turned = Box(Rect(62, 132, 56, 56), Color(1, 0, 0, 1));  // the turned square's upright bounds
    // The square reaches 28.3 from its centre along each axis. (64, 134) is 26 away on both, and
    // 26 + 26 = 52 is more than 28.3, so it is outside the square though inside the box. Drawing
    // the box would turn it red.
    turned.corners = TurnedSquare(Vec2(90, 160), 40, 45);
    renderer.Render(RenderList::Merge({Box(Rect(0, 0, kWidth, kHeight), Color(0, 0, 1, 1)), turned}, {}));
    auto picture = renderer.ReadPixels();

    EXPECT_EQ(PixelAt(*picture, 90, 160), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(PixelAt(*picture, 64, 134), (std::array<std::uint8_t, 4>{0, 0, 255, 255}))
        << "a corner of the bounds lies outside the turned square";
}

TEST_F(SdlPainterTurnedTest, UprightCornersDrawTheSameAsNoCorners) {
    auto texture = OpaqueGradient(16, 12);
    UiDrawItem plain = RawItem(texture, Rect(20, 30, 64, 48));
    UiDrawItem withCorners = plain;
    // The rect's own corners in the order the painter expects, from the lower left by way of the
    // upper left: 20 + 64 = 84 and 30 + 48 = 78.
    withCorners.corners = {Vec2(20, 30), Vec2(20, 78), Vec2(84, 78), Vec2(84, 30)};
    renderer.Render(RenderList::Merge({plain}, {}));
    // Held in a vector of its own, because the same renderer draws the second picture next.
    const std::vector<std::uint8_t> expected = renderer.ReadPixels()->pixels();
    renderer.Render(RenderList::Merge({withCorners}, {}));

    EXPECT_EQ(Compare(renderer.ReadPixels()->pixels(), expected, kWidth).differing, 0);
}

TEST_F(SdlPainterTurnedTest, AnOpaqueTurnedItemHidesNothingBelowItsBox) {
    auto texture = OpaqueGradient(16, 16);
    // Lies wholly inside the turned item's box but outside its turned square. If hiding were
    // judged by the box, this would be skipped and its green would be missing.
    UiDrawItem below =
        Box(Rect(62, 132, 6, 6), Color(0, 1, 0, 1));  // in a corner of the turned item's bounds
    UiDrawItem turned = RawItem(texture, Rect(62, 132, 56, 56));
    // The whole texture, neither repeated nor flipped, and opaque, so the turned corners are the
    // only thing that keeps this item from hiding the one below.
    turned.uv = Rect(0, 0, 1, 1);
    turned.corners = TurnedSquare(Vec2(90, 160), 40, 45);
    renderer.Render(RenderList::Merge({below, turned}, {}));

    EXPECT_EQ(PixelAt(*renderer.ReadPixels(), 64, 134), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
}

}  // namespace
}  // namespace Tovu::Engine
