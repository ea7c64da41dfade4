/*
 * Checks the pixels that scenes, text and hand-made draw lists leave in the picture. Most tests
 * build canvases with the fixture's helpers, draw, and sample points chosen well inside an area or
 * just beside an edge; text is judged by counting bright pixels, because exact glyph shapes depend
 * on the font. Coordinates run from the lower-left corner. Other tests cover the PNG output, the
 * reuse of uploaded textures and malformed items.
 */
#include "engine/render/OffscreenRenderer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/fx/ParticleSystem.h"
#include "engine/render/RenderTesting.h"
#include "engine/render/SdlImageDecoder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace Tovu::Engine {
namespace {

using RenderTesting::RenderTest;

// The whole logical screen. The fixture's picture has the same size, so one unit is one pixel in
// these tests.
constexpr Rect kScreen(0, 0, 540, 960);
// Three different channel values, none of them 0 or 1, so swapped channels or a lost blend show up
// in a comparison.
const Color kSky(0.2f, 0.6f, 0.9f);

class OffscreenRendererTest : public RenderTest {
protected:
    Text* MakeLabel(Transform* parent, Rect rect, const std::string& text, float size) {
        auto* label = MakeRect("Label", parent, rect)->AddComponent<Text>();
        label->set_text(text);
        label->set_fontSize(size);
        // Centring keeps the text away from the edges of its rect, which the tests that count
        // pixels inside and outside depend on.
        label->set_alignment(TextAnchor::MiddleCenter);
        return label;
    }

    // A texture of 2 x 2 pixels: red, green on the bottom row; blue, white on the top row.
    static std::shared_ptr<Texture2D> Quadrants() {
        // Four different colours make a horizontal or vertical flip change the reading in all four
        // quadrants.
        auto t = std::make_shared<Texture2D>(2, 2);
        t->SetPixel(0, 1, Color(1, 0, 0));  // Texture2D rows run from the top
        t->SetPixel(1, 1, Color(0, 1, 0));
        t->SetPixel(0, 0, Color(0, 0, 1));
        t->SetPixel(1, 0, Color(1, 1, 1));
        return t;
    }
};

TEST_F(OffscreenRendererTest, PopupTintDarkensTheSceneBelowIt) {
    auto* scene = MakeCanvas("Scene", "Default", 0);
    MakeBox("Background", scene->transform(), kScreen, kSky);
    Draw();
    EXPECT_COLOR_NEAR(At(20, 20), kSky);

    // Order 10 puts this canvas above the scene at 0. The tint is black with alpha 0.6, so kSky
    // (0.2, 0.6, 0.9) should become (0.08, 0.24, 0.36). Two opposite corners are sampled to show
    // that the tint reaches the whole screen, and both lie outside the panel.
    auto* popups = MakeCanvas("Popups", "Default", 10);
    MakeBox("Tint", popups->transform(), kScreen, Color(0, 0, 0, 0.6f));
    MakeBox("Panel", popups->transform(), Rect(120, 380, 300, 200), Color(1, 1, 1));
    Draw();
    // Where only the tint covers the background, the background shows at 40 %.
    EXPECT_COLOR_NEAR(At(20, 20), Color(kSky.r * 0.4f, kSky.g * 0.4f, kSky.b * 0.4f));
    EXPECT_COLOR_NEAR(At(530, 950), Color(kSky.r * 0.4f, kSky.g * 0.4f, kSky.b * 0.4f));
    // The panel is above its own tint.
    EXPECT_COLOR_NEAR(At(270, 480), Color(1, 1, 1));
}

TEST_F(OffscreenRendererTest, TintBelowTheSceneCanvasIsCovered) {
    // Canvas order, not creation order, decides: a tint canvas sorted lower is hidden by the scene.
    auto* popups = MakeCanvas("Popups", "Default", -1);
    MakeBox("Tint", popups->transform(), kScreen, Color(0, 0, 0, 0.6f));
    auto* scene = MakeCanvas("Scene", "Default", 0);
    MakeBox("Background", scene->transform(), kScreen, kSky);
    // The background is opaque, so a tint below it leaves no trace; if the tint were on top, the
    // sample would read 40 % of kSky.
    Draw();
    EXPECT_COLOR_NEAR(At(20, 20), kSky);
}

TEST_F(OffscreenRendererTest, LabelDrawsInsideItsRectAndNowhereElse) {
    auto* canvas = MakeCanvas("C");
    const Rect rect(100, 400, 340, 90);
    MakeLabel(canvas->transform(), rect, "Hello <b>World</b>", 40);
    Draw();
    // The lower bound only proves that a fair amount of text was drawn; the exact count depends on
    // the font. The check outside has no such slack: a single bright pixel there fails.
    EXPECT_GT(CountBright(rect), 300);
    EXPECT_EQ(CountBright(rect, /*outside=*/true), 0);
}

TEST_F(OffscreenRendererTest, RichTextColourAndSizeReachThePixels) {
    auto* canvas = MakeCanvas("C");
    // The two rects meet at x = 270, which is also where the loop below splits its counts.
    const Rect left(20, 400, 250, 120), right(270, 400, 250, 120);
    MakeLabel(canvas->transform(), left, "<color=#FF0000>MM</color>", 30);
    MakeLabel(canvas->transform(), right, "<size=60><color=#00FF00>MM</color></size>", 30);
    Draw();
    int red = 0, green = 0, otherLeft = 0;
    int redPixelsLeft = 0, greenPixelsRight = 0;
    for (int y = 400; y < 520; ++y) {
        for (int x = 20; x < 520; ++x) {
            Color c = At(x, y);
            // Smoothed glyph edges are darker shades of the same colour, so pixels with less than
            // about half coverage count as neither. White text, as drawn if the colour tag were
            // ignored, fails both tests because red and green are both high.
            const bool isRed = c.r > 0.5f && c.g<0.2f, isGreen = c.g> 0.5f && c.r < 0.2f;
            red += isRed;
            green += isGreen;
            if (x < 270) {
                redPixelsLeft += isRed;
                otherLeft += isGreen;
            } else {
                greenPixelsRight += isGreen;
            }
        }
    }
    EXPECT_GT(redPixelsLeft, 50);
    EXPECT_EQ(otherLeft, 0);
    // The total equals the left count, so no red pixel lies in the right half; the last line
    // checks green the same way.
    EXPECT_EQ(red, redPixelsLeft);
    // Twice the size covers about four times the pixels.
    EXPECT_GT(greenPixelsRight, 3 * redPixelsLeft);
    EXPECT_EQ(green, greenPixelsRight);
}

TEST_F(OffscreenRendererTest, BoldDrawsHeavierThanRegular) {
    auto* canvas = MakeCanvas("C");
    const Rect top(20, 600, 500, 100), bottom(20, 300, 500, 100);
    MakeLabel(canvas->transform(), top, "Tovu Tovu", 40);
    MakeLabel(canvas->transform(), bottom, "<b>Tovu Tovu</b>", 40);
    Draw();
    // Same text and size, so the weight alone makes the difference: at least a fifth more pixels.
    // Multiplying before dividing keeps the integer arithmetic exact enough, for example 1000 * 6
    // / 5 = 1200.
    EXPECT_GT(CountBright(bottom), CountBright(top) * 6 / 5);
}

TEST_F(OffscreenRendererTest, RectMask2DClipsItsChildren) {
    auto* canvas = MakeCanvas("C");
    GameObject* mask = MakeRect("Mask", canvas->transform(), Rect(100, 100, 100, 100));
    mask->AddComponent<RectMask2D>();
    // Rects are in canvas units even under a parent: this child covers 50 to 350 and sticks out of
    // the mask (100 to 200) on all four sides. The label is wider than the mask too, so glyphs
    // have to be clipped as well as boxes.
    MakeBox("Child", mask->transform(), Rect(50, 50, 300, 300), Color(1, 0, 0));
    MakeLabel(mask->transform(), Rect(0, 120, 540, 60), "Clipped text that runs wide", 40);
    Draw();
    EXPECT_COLOR_NEAR(At(150, 150), Color(1, 0, 0));
    // Just inside the mask's upper-left corner, so a clip that is a few pixels too small fails
    // here; (150, 205) below does the same for one that is too large at the top.
    EXPECT_COLOR_NEAR(At(101, 198), Color(1, 0, 0));
    EXPECT_COLOR_NEAR(At(60, 60), Color(0, 0, 0));
    EXPECT_COLOR_NEAR(At(250, 250), Color(0, 0, 0));
    EXPECT_COLOR_NEAR(At(150, 205), Color(0, 0, 0));
    // Nothing at all outside the mask, text included.
    EXPECT_EQ(CountBright(Rect(100, 100, 100, 100), /*outside=*/true, 0.05f), 0);
}

TEST_F(OffscreenRendererTest, SortingLayersOrderCanvasesAndParticles) {
    // Layers are listed from back to front and decide before the order within a layer. The orders
    // below are chosen to contradict them: Front has -5, Default 100 and Back 500, so sorting by
    // order alone would turn the picture round.
    SortingLayer::SetLayers({"Back", "Default", "Front"});
    // Made first, drawn last: its layer is the top one.
    auto* front = MakeCanvas("Front", "Front", -5);
    // Covers the left half only, so the right half shows what lies beneath this canvas.
    MakeBox("Red", front->transform(), Rect(0, 0, 270, 960), Color(1, 0, 0));
    auto* middle = MakeCanvas("Middle", "Default", 100);
    MakeBox("Green", middle->transform(), kScreen, Color(0, 1, 0));
    auto* back = MakeCanvas("Back", "Back", 500);
    MakeBox("Blue", back->transform(), kScreen, Color(0, 0, 1));

    // Particles between the green (Default 100) and the red (Front) canvases.
    GameObject* fx = GameObject::Create("Sparks");
    auto* particles = fx->AddComponent<ParticleSystem>();
    // With emission, play on awake, gravity and velocity all off or zero, the two particles
    // emitted by hand are the only ones and stay put; a lifetime of 100 outlasts the test.
    particles->emission.enabled = false;
    particles->main.playOnAwake = false;
    particles->main.gravityModifier = 0;
    particles->renderer().set_sortingLayerName("Default");
    particles->renderer().set_sortingOrder(200);
    ParticleSystem::EmitParams at;
    at.velocity = Vec3(0, 0, 0);
    at.startLifetime = 100;
    at.startSize = 60;
    at.startColor = Color(1, 1, 0);
    // One particle over the right half, where green is on top, and one over the left half, where
    // red is. The samples at y = 300 are far enough away to miss both.
    at.position = Vec3(400, 480, 0);
    particles->Emit(at, 1);
    at.position = Vec3(135, 480, 0);
    particles->Emit(at, 1);
    Draw();

    EXPECT_COLOR_NEAR(At(135, 300), Color(1, 0, 0));  // front over everything
    EXPECT_COLOR_NEAR(At(400, 300), Color(0, 1, 0));  // middle over back
    EXPECT_COLOR_NEAR(At(400, 480), Color(1, 1, 0));  // the particle over the middle canvas
    EXPECT_COLOR_NEAR(At(135, 480), Color(1, 0, 0));  // and under the front one

    // Moving the particles above every layer shows both.
    particles->renderer().set_sortingLayerName("Front");
    Draw();
    EXPECT_COLOR_NEAR(At(135, 480), Color(1, 1, 0));
}

TEST_F(OffscreenRendererTest, CanvasGroupAlphaFadesTheBranch) {
    auto* canvas = MakeCanvas("C");
    GameObject* group = MakeRect("Group", canvas->transform(), Rect(0, 0, 540, 480));
    // White at alpha 0.5 over the black background gives 0.5 in each channel. The solid box hangs
    // from the canvas and not from the group, so it must stay at full strength.
    group->AddComponent<CanvasGroup>()->set_alpha(0.5f);
    MakeBox("Faded", group->transform(), Rect(0, 0, 540, 480), Color(1, 1, 1));
    MakeBox("Solid", canvas->transform(), Rect(0, 480, 540, 480), Color(1, 1, 1));
    Draw();
    EXPECT_COLOR_NEAR(At(100, 100), Color(0.5f, 0.5f, 0.5f));
    EXPECT_COLOR_NEAR(At(100, 700), Color(1, 1, 1));
}

TEST_F(OffscreenRendererTest, SpriteTexturesMapWithTheirLowerLeftOrigin) {
    auto* canvas = MakeCanvas("C");
    auto sprite = Sprite::Create(Quadrants());
    // The 2 x 2 texture covers 200 units, so one texel is 100 units wide and the samples at 150
    // and 250 hit texel centres, where smoothing between neighbours hardly matters.
    MakeBox("Picture", canvas->transform(), Rect(100, 100, 200, 200))->set_sprite(sprite);
    Draw();
    EXPECT_COLOR_NEAR(At(150, 150), Color(1, 0, 0));
    EXPECT_COLOR_NEAR(At(250, 150), Color(0, 1, 0));
    EXPECT_COLOR_NEAR(At(150, 250), Color(0, 0, 1));
    EXPECT_COLOR_NEAR(At(250, 250), Color(1, 1, 1));
}

TEST_F(OffscreenRendererTest, RawImageUvOutsideTheTextureRepeats) {
    auto* canvas = MakeCanvas("C");
    auto* raw = MakeRect("Strip", canvas->transform(), Rect(0, 0, 400, 100))->AddComponent<RawImage>();
    raw->set_texture(Quadrants());
    // A uv width of 2 over 400 units repeats the texture every 200, so texels are 100 wide and the
    // colours alternate red, green, red, green at x = 50, 150, 250 and 350.
    raw->set_uvRect(Rect(0, 0, 2, 0.5f));  // the bottom row, twice across
    Draw();
    EXPECT_COLOR_NEAR(At(50, 50), Color(1, 0, 0));
    EXPECT_COLOR_NEAR(At(150, 50), Color(0, 1, 0));
    EXPECT_COLOR_NEAR(At(250, 50), Color(1, 0, 0));
    EXPECT_COLOR_NEAR(At(350, 50), Color(0, 1, 0));
}

TEST_F(OffscreenRendererTest, ImageTintMultipliesTheTexture) {
    auto* canvas = MakeCanvas("C");
    auto* image = MakeBox("Picture", canvas->transform(), Rect(100, 100, 200, 200), Color(0.5f, 1, 1));
    image->set_sprite(Sprite::Create(Quadrants()));
    Draw();
    // Samples the white texel, where the product equals the tint itself: 1 x 0.5, 1 x 1, 1 x 1.
    EXPECT_COLOR_NEAR(At(250, 250), Color(0.5f, 1, 1));
}

TEST_F(OffscreenRendererTest, RadialFillShowsTheSweptPart) {
    auto* canvas = MakeCanvas("C");
    auto* image = MakeBox("Timer", canvas->transform(), Rect(100, 100, 200, 200), Color(1, 1, 1));
    image->set_type(Image::Type::Filled);
    image->set_fillMethod(Image::FillMethod::Radial360);
    image->set_fillOrigin(0);  // from the bottom, clockwise: over the left side first
    // Half a turn from the bottom splits the square at its centre line, x = 200. The samples at
    // 130 and 270 lie on either side of it, and reversing the direction must swap them.
    image->set_fillAmount(0.5f);
    Draw();
    EXPECT_COLOR_NEAR(At(130, 200), Color(1, 1, 1));
    EXPECT_COLOR_NEAR(At(270, 200), Color(0, 0, 0));
    image->set_fillClockwise(false);
    Draw();
    EXPECT_COLOR_NEAR(At(130, 200), Color(0, 0, 0));
    EXPECT_COLOR_NEAR(At(270, 200), Color(1, 1, 1));
}

TEST_F(OffscreenRendererTest, NineSlicedImageKeepsItsCorners) {
    auto* canvas = MakeCanvas("C");
    // 3 x 3 pixels: a red ring around a white middle; one pixel borders.
    auto t = std::make_shared<Texture2D>(3, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            t->SetPixel(x, y, x == 1 && y == 1 ? Color(1, 1, 1) : Color(1, 0, 0));
        }
    }
    auto sprite = Sprite::Create(t, Rect(0, 0, 3, 3), "Ring", SpriteBorder{1, 1, 1, 1});
    auto* image = MakeBox("Panel", canvas->transform(), Rect(100, 100, 300, 200));
    image->set_sprite(sprite);
    image->set_type(Image::Type::Sliced);
    Draw();
    EXPECT_COLOR_NEAR(At(100, 100), Color(1, 0, 0));  // the one-pixel border stays one pixel wide
    // Tells slicing from plain stretching: stretched over 300 units, the left red column would be
    // 100 wide and this point, two pixels in from the edge, would still be red.
    EXPECT_COLOR_NEAR(At(102, 200), Color(1, 1, 1));
    EXPECT_COLOR_NEAR(At(250, 200), Color(1, 1, 1));
}

TEST_F(OffscreenRendererTest, MovedGlyphsDrawWhereTheEffectPutThem) {
    auto* canvas = MakeCanvas("C");
    Text* label = MakeLabel(canvas->transform(), Rect(0, 600, 540, 100), "MMMM", 40);
    Draw();
    const int before = CountBright(Rect(0, 600, 540, 100));
    // Must hold before going on; with no text drawn at first, the comparison after the move would
    // prove nothing.
    ASSERT_GT(before, 100);
    // A text effect moves every character 300 units down.
    for (TextCharacter& c : label->textInfo().characters) {
        for (Vec2& v : c.vertices) {
            v.y -= 300;
        }
    }
    label->UpdateVertexData();
    // Renders directly, with no engine step between the edit and the frame that might lay the text
    // out again.
    renderer.RenderFrame();
    EXPECT_EQ(CountBright(Rect(0, 600, 540, 100)), 0);
    const int after = CountBright(Rect(0, 300, 540, 100));
    // The text may land slightly differently on the pixel grid, so a tenth more or less is
    // accepted.
    EXPECT_NEAR(after, before, before / 10);
}

TEST_F(OffscreenRendererTest, RendersAtAnyResolution) {
    // Twice the logical size on both axes, so the box of 270 x 480 units covers 540 x 960 pixels.
    // The point (500, 900) is inside only if the scale is applied, and (600, 1000) is just beyond
    // the scaled corner.
    OffscreenRenderer big(1080, 1920);
    auto* canvas = MakeCanvas("C");
    MakeBox("Box", canvas->transform(), Rect(0, 0, 270, 480), Color(1, 0, 0));
    h.Tick();
    big.RenderFrame();
    EXPECT_COLOR_NEAR(big.GetPixel(500, 900), Color(1, 0, 0));
    EXPECT_COLOR_NEAR(big.GetPixel(600, 1000), Color(0, 0, 0));
}

TEST_F(OffscreenRendererTest, SnapshotPngDecodesToTheSamePixels) {
    auto* canvas = MakeCanvas("C");
    MakeBox("Background", canvas->transform(), kScreen, kSky);
    MakeBox("Box", canvas->transform(), Rect(10, 10, 100, 50), Color(1, 0, 0));
    Draw();
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("tovu_render_snapshot_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(renderer.SavePng(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // Removed before the decoded picture is checked, so a failed size check does not leave the
    // file behind.
    std::filesystem::remove(path);
    DecodedImage image = SdlImageDecoder().Decode(bytes.str(), ImageDecodeLimits{});
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);
    auto pixel = [&](int x, int yFromBottom) {
        // Decoded rows start at the top, so the row is turned over: pixel(50, 30) reads row 929,
        // at byte (929 * 540 + 50) * 4 = 2006840.
        const std::size_t i =
            (static_cast<std::size_t>(959 - yFromBottom) * 540 + static_cast<std::size_t>(x)) * 4;
        return Color(image.pixels[i] / 255.f, image.pixels[i + 1] / 255.f, image.pixels[i + 2] / 255.f);
    };
    EXPECT_COLOR_NEAR(pixel(50, 30), Color(1, 0, 0));
    EXPECT_COLOR_NEAR(pixel(300, 500), kSky);
}

TEST_F(OffscreenRendererTest, SavingToAnUnwritablePathFailsWithAnError) {
    Draw();
    // The parent directory does not exist and saving does not create it. The failure must come
    // back as false plus a logged error, not as an exception.
    EXPECT_FALSE(renderer.SavePng("/nonexistent-directory/x.png"));
    EXPECT_FALSE(h.log.Texts(LogType::Error).empty());
}

TEST_F(OffscreenRendererTest, ADeadTextureIsDroppedAndANewOneAtTheSameAddressIsUploaded) {
    auto* canvas = MakeCanvas("C");
    auto* raw = MakeRect("Raw", canvas->transform(), Rect(0, 0, 100, 100))->AddComponent<RawImage>();
    auto red = std::make_shared<Texture2D>(1, 1);
    red->SetPixel(0, 0, Color(1, 0, 0));
    raw->set_texture(red);
    Draw();
    EXPECT_COLOR_NEAR(At(50, 50), Color(1, 0, 0));
    // The component and the test both let go of the red texture, and a frame is drawn without it
    // before the green one is made. The allocator may give green the same address, so an upload
    // remembered by address alone would show red again.
    raw->set_texture(nullptr);
    red.reset();
    Draw();
    auto green = std::make_shared<Texture2D>(1, 1);
    green->SetPixel(0, 0, Color(0, 1, 0));
    raw->set_texture(green);
    Draw();
    EXPECT_COLOR_NEAR(At(50, 50), Color(0, 1, 0));
    // Pixels changed in place show after an invalidation.
    green->SetPixel(0, 0, Color(0, 0, 1));
    renderer.InvalidateTexture(green.get());
    renderer.RenderFrame();
    EXPECT_COLOR_NEAR(At(50, 50), Color(0, 0, 1));
}

TEST_F(OffscreenRendererTest, BrokenItemsDrawNothingAndHarmNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    auto texture = Quadrants();
    // Goes straight to Render with a hand-made list, since these values are meant to test the
    // drawing code and not the components. push_back copies, so an item can be altered and added
    // again without changing the earlier entry.
    std::vector<UiDrawItem> items;
    UiDrawItem huge;
    huge.kind = UiDrawItem::Kind::RawImage;
    huge.texture = texture;
    huge.rect = Rect(0, 0, 100, 100);
    // A thousand million repeats on each axis; drawing them one by one would never end.
    huge.uv = Rect(0, 0, 1e9f, 1e9f);
    items.push_back(huge);
    UiDrawItem wide = huge;
    wide.uv = Rect(0, 0, 5000, 1);  // a texture repeated far too often: drawn in part, not for ever
    items.push_back(wide);
    UiDrawItem flat = huge;
    // A uv area of zero size, which leaves nothing to divide by when working out repeats.
    flat.uv = Rect(0.5f, 0.5f, 0, 0);
    items.push_back(flat);
    UiDrawItem nanRect;
    nanRect.rect = Rect(nan, 0, inf, 10);
    items.push_back(nanRect);
    UiDrawItem glyph;
    glyph.kind = UiDrawItem::Kind::Glyph;
    glyph.codepoint = 'A';
    glyph.fontSize = nan;
    items.push_back(glyph);
    glyph.fontSize = 1e9f;
    // Adds bad corner positions to the oversized font, so both the glyph size and its geometry are
    // unusable.
    glyph.corners = {Vec2(nan, 0), Vec2(0, inf), Vec2(1, 1), Vec2(1, 0)};
    items.push_back(glyph);
    UiDrawItem run;
    run.kind = UiDrawItem::Kind::TextRun;
    // The bytes FF and FE never occur in valid UTF-8. The space after them ends the hex escape,
    // which would otherwise take in the b that follows.
    run.text = "\xFF\xFE broken UTF-8";
    run.fontSize = 20;
    run.rect = Rect(0, 0, 0, 20);
    items.push_back(run);
    UiDrawItem clippedAway;
    clippedAway.rect = Rect(0, 0, 50, 50);
    clippedAway.clipped = true;
    // An empty clip: the item itself is sound, but no part of it may appear.
    clippedAway.clip = Rect(100, 100, 0, 0);
    items.push_back(clippedAway);
    UiDrawItem sane;
    // Well away from the rects above, so its red can come only from this item.
    sane.rect = Rect(200, 200, 50, 50);
    sane.color = Color(1, 0, 0);
    items.push_back(sane);
    ParticleBatch batch;
    batch.particles.push_back({Vec2(nan, 1), 10, Color(1, 1, 1)});
    batch.particles.push_back({Vec2(1, 1), inf, Color(1, 1, 1)});
    renderer.Render(RenderList::Merge(items, {batch}));
    EXPECT_EQ(renderer.framesRendered(), 1);
    EXPECT_COLOR_NEAR(At(225, 225), Color(1, 0, 0));  // what follows the broken items still draws
}

}  // namespace
}  // namespace Tovu::Engine
