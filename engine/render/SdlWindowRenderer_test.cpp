/*
 * Tests the window renderer end to end on SDL's dummy drivers, then the Letterbox arithmetic
 * alone. The fixture's helpers push synthetic events into SDL's queue, and nothing happens until
 * h.Tick() runs the engine's input phase, where the renderer reads them. Checks then look at
 * Input, the engine's pause and quit state, or the UI. The window opens at its default 540 x 960,
 * the same as the logical size, so the scale is 1 and only the half-pixel shift and the y flip
 * change a pointer position.
 */
#include "engine/render/SdlWindowRenderer.h"

#include <SDL.h>

#include <cstring>

#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderTesting.h"
#include "engine/render/TtfGlyphMetrics.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace Tovu::Engine {
namespace {

// Keeps the notifications in order, so a repeated or missing one shows up in the list.
class PauseRecorder : public Behaviour {
public:
    std::vector<bool> pauses;

protected:
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
};

class SdlWindowRendererTest : public UiTesting::UiTest {
protected:
    SdlWindowRendererTest() {
        // Must come before the window is made, since SDL chooses its video driver when video
        // starts.
        RenderTesting::UseDummyDrivers();
        window = std::make_unique<SdlWindowRenderer>(&h.engine());
    }
    // The window goes while h and its engine still exist, as its destructor removes the phase
    // handlers from that engine.
    ~SdlWindowRendererTest() override { window.reset(); }

    // Carries the real window id, which the renderer compares with its own. SDL copies the event,
    // so a local is enough.
    void PushWindowEvent(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = window->windowId();
        SDL_PushEvent(&e);
    }
    void PushMouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // Motion and button data are different members of the SDL_Event union, so the type decides
        // which one is filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = window->windowId();
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.windowID = window->windowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // The zeroed event leaves repeat at 0; a nonzero value would make the renderer ignore the key.
    void PushKey(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window->windowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        SDL_PushEvent(&e);
    }
    void PushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window->windowId();
        // Copies at most one byte less than the buffer, and the zeroed event supplies the
        // terminator. Longer text is cut.
        std::strncpy(e.text.text, text, sizeof e.text.text - 1);
        SDL_PushEvent(&e);
    }

    // A pointer, so that a test can destroy the renderer before the fixture ends.
    std::unique_ptr<SdlWindowRenderer> window;
};

TEST_F(SdlWindowRendererTest, OpensAWindowAndDrawsFrames) {
    auto* canvas = MakeCanvas("C");
    MakeBox("Box", canvas->transform(), Rect(0, 0, 540, 960), Color(1, 0, 0));
    auto* label = MakeRect("Label", canvas->transform(), Rect(0, 0, 540, 100))->AddComponent<Text>();
    label->set_text("Hello");
    h.Tick();
    h.Tick();
    EXPECT_EQ(window->framesRendered(), 2);
    EXPECT_EQ(window->pixelWidth(), 540);
    EXPECT_EQ(window->pixelHeight(), 960);
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_TRUE(TtfGlyphMetrics::IsInstalled());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(SdlWindowRendererTest, MouseIsThePrimaryPointerInLogicalPixelsWithYUp) {
    // Row 10 has its centre at 10.5, and 960 - 10.5 = 949.5 in logical units.
    PushMouse(SDL_MOUSEBUTTONDOWN, 100, 10);
    h.Tick();
    EXPECT_TRUE(Input::GetPointerDown());
    EXPECT_EQ(Input::pointerPosition(), Vec2(100.5f, 949.5f));  // the top of the window is the top of the UI
    PushMouse(SDL_MOUSEMOTION, 200, 900);
    h.Tick();
    EXPECT_TRUE(Input::GetPointer());
    EXPECT_EQ(Input::pointerPosition(), Vec2(200.5f, 59.5f));
    PushMouse(SDL_MOUSEBUTTONUP, 200, 900);
    h.Tick();
    EXPECT_TRUE(Input::GetPointerUp());
    EXPECT_FALSE(Input::GetPointer());
}

TEST_F(SdlWindowRendererTest, AClickReachesTheButtonUnderIt) {
    auto* canvas = MakeCanvas("C");
    GameObject* o = MakeRect("Ok", canvas->transform(), Rect(200, 100, 140, 60));
    o->AddComponent<Image>();
    int clicks = 0;
    o->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
    h.Tick();
    // Window row 830 is 130 up from the bottom of the 960-row window: inside the button.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 830);
    // The press lands at (270.5, 129.5), inside the button's 200 to 340 by 100 to 160. Press and
    // release get a tick each.
    h.Tick();
    PushMouse(SDL_MOUSEBUTTONUP, 270, 830);
    h.Tick();
    EXPECT_EQ(clicks, 1);
    // The same spot counted from the bottom would be row 130: not on the button.
    PushMouse(SDL_MOUSEBUTTONDOWN, 270, 130);
    // Row 130 maps to y = 829.5, far above the button's top edge at 160.
    h.Tick();
    PushMouse(SDL_MOUSEBUTTONUP, 270, 130);
    h.Tick();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SdlWindowRendererTest, EscapeAndThePhoneBackKeyAreTheBackKey) {
    for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
        PushKey(SDL_KEYDOWN, key);
        h.Tick();
        EXPECT_TRUE(Input::GetBackKeyDown()) << key;
        PushKey(SDL_KEYUP, key);
        h.Tick();
        EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape)) << key;
    }
    PushKey(SDL_KEYDOWN, SDLK_RETURN);
    h.Tick();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    // MapKey has no case for this key, so nothing is queued. Escape was released earlier, so the
    // back key must read as not pressed.
    PushKey(SDL_KEYDOWN, SDLK_q);  // not a key the game reads
    h.Tick();
    EXPECT_FALSE(Input::GetBackKeyDown());
}

TEST_F(SdlWindowRendererTest, FocusLossAndMinimizePauseTheEngine) {
    auto* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
    h.Tick();
    // Drops anything recorded during start-up, leaving only the changes caused below.
    recorder->pauses.clear();

    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    h.Tick();
    EXPECT_TRUE(h.engine().isPaused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    h.Tick();
    EXPECT_FALSE(h.engine().isPaused());

    // Minimized, the focus goes too; both must come back before the game resumes.
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // Both events are read in one tick and each asks for a pause, yet the recorder must see a
    // single true.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    h.Tick();
    EXPECT_TRUE(h.engine().isPaused());
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    h.Tick();
    EXPECT_TRUE(h.engine().isPaused());
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    h.Tick();
    EXPECT_FALSE(h.engine().isPaused());
    // Six events but four entries: the second pause request and the restore without focus change
    // nothing.
    EXPECT_EQ(recorder->pauses, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SdlWindowRendererTest, ClosingTheWindowQuits) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    h.Tick();
    EXPECT_TRUE(h.engine().hasQuit());
}

TEST_F(SdlWindowRendererTest, TextInputIsOnOnlyWhileAFieldHasTheFocus) {
    auto* canvas = MakeCanvas("C");
    GameObject* o = MakeRect("Name", canvas->transform(), Rect(100, 400, 300, 60));
    o->AddComponent<Image>();
    auto* text = MakeRect("Text", o->transform(), Rect(100, 400, 300, 60))->AddComponent<Text>();
    auto* field = o->AddComponent<InputField>();
    field->set_textComponent(text);
    h.Tick();
    h.Tick();
    EXPECT_FALSE(window->textInputActive());

    field->ActivateInputField();
    // Two ticks, because the renderer checks the focus at the start of its pump and would miss a
    // change made later in the same tick.
    h.Tick();
    h.Tick();
    EXPECT_TRUE(window->textInputActive());
    // Two characters in three UTF-8 bytes, to show that multi-byte text arrives whole.
    PushText("h\xC3\xA9");
    h.Tick();
    EXPECT_EQ(field->text(), "h\xC3\xA9");

    field->DeactivateInputField();
    h.Tick();
    h.Tick();
    EXPECT_FALSE(window->textInputActive());
}

TEST_F(SdlWindowRendererTest, RemovesItsPhaseHandlersWhenDestroyed) {
    SDL_Event close{};
    close.type = SDL_QUIT;
    window.reset();
    SDL_PushEvent(&close);
    h.Tick();  // nobody reads the event any more
    EXPECT_FALSE(h.engine().hasQuit());
    // SDL's queue is shared by the process, so a leftover quit event could reach the next test's
    // window.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

TEST(LetterboxTest, FitsTheLogicalScreenWithBars) {
    // The smaller ratio wins: 1080 / 540 = 2 and 960 / 960 = 1 give scale 1, leaving (1080 - 540)
    // / 2 = 270 for each side bar.
    const Letterbox wide = Letterbox::Fit(Vec2(540, 960), 1080, 960);
    EXPECT_FLOAT_EQ(wide.scale, 1);
    EXPECT_FLOAT_EQ(wide.offsetX, 270);
    EXPECT_FLOAT_EQ(wide.offsetY, 0);
    EXPECT_EQ(wide.WindowToLogical(270, 0), Vec2(0, 960));
    EXPECT_EQ(wide.WindowToLogical(810, 960), Vec2(540, 0));
    // Positions in a bar are not clamped: x is 100 - 270 = -170.
    EXPECT_LT(wide.WindowToLogical(100, 480).x, 0);  // in the left bar

    // Here the width limits: scale 0.5 makes the screen 480 high, with bars of (1000 - 480) / 2 =
    // 260.
    const Letterbox tall = Letterbox::Fit(Vec2(540, 960), 270, 1000);
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_FLOAT_EQ(tall.offsetY, 260);
    EXPECT_EQ(tall.WindowToLogical(135, 500), Vec2(270, 480));
    EXPECT_EQ(tall.LogicalToWindow(Vec2(270, 480)), Vec2(135, 500));

    // Same proportions, so no bars; the window's top right corner is the logical maximum on both
    // axes.
    const Letterbox big = Letterbox::Fit(Vec2(540, 960), 1080, 1920);
    EXPECT_FLOAT_EQ(big.scale, 2);
    EXPECT_EQ(big.WindowToLogical(1080, 0), Vec2(540, 960));
}

}  // namespace
}  // namespace Tovu::Engine
