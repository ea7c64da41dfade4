/*
 * Runs one SDL window for the engine: queued SDL events become calls on Input, Application and
 * Engine::Pause, and the collected render list is painted into a letterboxed viewport and
 * presented. PumpEvents and RenderFrame are the two entry points, driven by the engine's input and
 * render phases, or by the owner when there is no engine. Both fit the same logical size with
 * Letterbox::Fit, but pointers use window units while drawing uses output pixels. The flags
 * focused_ and minimized_ carry window state from one pump to the next and decide the pause.
 */
#include "engine/render/SdlWindowRenderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Exception.h"
#include "engine/device/Application.h"
#include "engine/device/Input.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlPainter.h"
#include "engine/render/TtfGlyphMetrics.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiSystem.h"

namespace Tovu::Engine {

namespace {
// On false, out is left unwritten, so the caller must not read it. Both Enter keys give the same
// code, so the game cannot tell them apart.
bool MapKey(SDL_Keycode key, KeyCode& out) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = KeyCode::Escape;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = KeyCode::Return;
            return true;
        case SDLK_SPACE:
            out = KeyCode::Space;
            return true;
        case SDLK_BACKSPACE:
            out = KeyCode::Backspace;
            return true;
        case SDLK_TAB:
            out = KeyCode::Tab;
            return true;
        case SDLK_LEFT:
            out = KeyCode::Left;
            return true;
        case SDLK_RIGHT:
            out = KeyCode::Right;
            return true;
        case SDLK_UP:
            out = KeyCode::Up;
            return true;
        case SDLK_DOWN:
            out = KeyCode::Down;
            return true;
        default:
            return false;
    }
}

// False when there is no UI system, nothing is selected, or the selected object has no InputField;
// being selected is not enough, the field must be focused too.
bool FocusedInputField() {
    UiSystem* ui = UiSystem::Existing();
    if (!ui) {
        return false;
    }
    GameObject* selected = ui->eventSystem().currentSelectedGameObject();
    if (!selected) {
        return false;
    }
    const InputField* field = selected->GetComponent<InputField>();
    return field && field->isFocused();
}
}  // namespace

// Owns the SDL handles. When the constructor throws halfway, ~SdlWindowRenderer does not run but
// this destructor does, so it checks each handle and releases just what was made.
struct SdlWindowRenderer::Impl {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlPainter> painter;

    ~Impl() {
        // Reverse order of creation: the painter works on the renderer, and the renderer belongs
        // to the window.
        painter.reset();
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        if (videoStarted) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }
};

SdlWindowRenderer::SdlWindowRenderer(Engine* engine) : SdlWindowRenderer(engine, Options{}) {}

SdlWindowRenderer::SdlWindowRenderer(Engine* engine, Options options)
    : impl_(std::make_unique<Impl>()), options_(std::move(options)), engine_(engine) {
    // Written as a negated test so that NaN, which fails every comparison, is rejected along with
    // zero and negative sizes.
    if (!(options_.logicalSize.x > 0 && options_.logicalSize.y > 0)) {
        throw ArgumentOutOfRangeException("SdlWindowRenderer: the logical size must be positive");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw InvalidOperationException(std::string("SdlWindowRenderer: no video: ") + SDL_GetError());
    }
    // Set only after the start succeeded, so that SDL_QuitSubSystem balances a real
    // SDL_InitSubSystem.
    impl_->videoStarted = true;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    impl_->window =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(1, options_.windowWidth), std::max(1, options_.windowHeight), flags);
    if (!impl_->window) {
        throw InvalidOperationException(std::string("SdlWindowRenderer: no window: ") + SDL_GetError());
    }
    // Index -1 lets SDL pick the first driver that supports the flags. If that fails, the software
    // renderer is tried without the vsync request.
    impl_->renderer = SDL_CreateRenderer(impl_->window, -1, options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!impl_->renderer) {
        impl_->renderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!impl_->renderer) {
        throw InvalidOperationException(std::string("SdlWindowRenderer: no renderer: ") + SDL_GetError());
    }
    impl_->painter = std::make_unique<SdlPainter>(impl_->renderer);
    // SDL starts with text input on; it is on only while a text field has the focus.
    SDL_StopTextInput();
    Screen::SetSize(static_cast<int>(std::lround(options_.logicalSize.x)),
                    static_cast<int>(std::lround(options_.logicalSize.y)));
    TtfGlyphMetrics::Install();
    // The handlers capture this, so they must be removed before the object goes. Without an engine
    // none are added, and the owner calls PumpEvents and RenderFrame itself.
    if (engine_) {
        inputHandler_ =
            engine_->AddPhaseHandler(Phase::Input, "SdlWindowRenderer.PumpEvents", [this] { PumpEvents(); });
        renderHandler_ = engine_->AddPhaseHandler(Phase::Render, "SdlWindowRenderer.RenderFrame",
                                                  [this] { RenderFrame(); });
    }
}

SdlWindowRenderer::~SdlWindowRenderer() {
    // The stored pointer is compared before it is followed, so it is used only while it is still
    // the current engine.
    if (engine_ && Engine::Current() == engine_) {
        engine_->RemovePhaseHandler(inputHandler_);
        engine_->RemovePhaseHandler(renderHandler_);
    }
    // Runs while video is still up, because impl_ is destroyed after this body.
    if (SDL_IsTextInputActive()) {
        SDL_StopTextInput();
    }
}

int SdlWindowRenderer::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return w;
}

int SdlWindowRenderer::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
    return h;
}

std::uint32_t SdlWindowRenderer::windowId() const {
    return SDL_GetWindowID(impl_->window);
}

bool SdlWindowRenderer::textInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

// Fitted afresh on each call from the window size, so a resize needs no event handling. On a
// high-DPI display these units can be larger than the pixels RenderFrame works in.
Letterbox SdlWindowRenderer::windowLetterbox() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return Letterbox::Fit(options_.logicalSize, static_cast<float>(w), static_cast<float>(h));
}

void SdlWindowRenderer::InvalidateTexture(const Texture2D* texture) {
    impl_->painter->Invalidate(texture);
}

void SdlWindowRenderer::RenderFrame() {
    SDL_Renderer* r = impl_->renderer;
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(r, &outW, &outH);
    const Letterbox box =
        Letterbox::Fit(options_.logicalSize, static_cast<float>(outW), static_cast<float>(outH));
    // At least one pixel each way, so the scale below never becomes zero. A 1080 x 960 output with
    // a 540 x 960 logical size gives a viewport at (270, 0) of 540 x 960.
    SDL_Rect viewport{static_cast<int>(std::lround(box.offsetX)), static_cast<int>(std::lround(box.offsetY)),
                      std::max(1, static_cast<int>(std::lround(box.width))),
                      std::max(1, static_cast<int>(std::lround(box.height)))};
    // Viewport and clip rectangle are renderer state that lasts between frames, so both are put
    // back to the full output first.
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);  // the whole window, bars included
    SDL_RenderSetViewport(r, &viewport);

    // The scale comes from the rounded viewport, not from box.scale, so the logical screen fills
    // the viewport exactly. The axes may differ slightly: a 271 x 1000 output gives a 271 x 482
    // viewport, about 0.5019 across and 0.5021 up.
    RenderList::Options list;
    // The UI is laid out in logical units and drawn at the window's own resolution, so text stays sharp.
    list.pixelsPerUnit = Vec2(static_cast<float>(viewport.w) / options_.logicalSize.x,
                              static_cast<float>(viewport.h) / options_.logicalSize.y);
    impl_->painter->Paint(RenderList::Collect(list), viewport.w, viewport.h);
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderPresent(r);
    ++frames_;
}

void SdlWindowRenderer::PumpEvents() {
    // Comes before the event loop, so a focus change made later in a frame reaches SDL at the next
    // pump.
    UpdateTextInput();
    const Uint32 id = windowId();
    // SDL uses window id 0 for events tied to no window; those are accepted as well.
    auto ours = [id](Uint32 eventWindow) { return eventWindow == id || eventWindow == 0; };
    auto logical = [this](Sint32 x, Sint32 y) {
        // Mouse positions are whole window pixels: their centres are mapped.
        return windowLetterbox().WindowToLogical(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    };
    SDL_Event e;
    // Empties the whole SDL queue. Events for other windows are taken off and dropped, so no other
    // reader will see them.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (!ours(e.window.windowID)) {
                    break;
                }
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        minimized_ = true;
                        break;
                    // A minimized window can come back directly as maximized, so either event ends
                    // the minimized state.
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        minimized_ = false;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        Application::Quit();
                        break;
                    default:
                        break;
                }
                // Runs after any event of this window, even one that changed neither flag, so
                // Pause may get the same value repeatedly.
                UpdatePause();
                break;
            case SDL_MOUSEMOTION:
                if (ours(e.motion.windowID)) {
                    Input::QueuePointerMove(logical(e.motion.x, e.motion.y));
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (ours(e.button.windowID) && e.button.button == SDL_BUTTON_LEFT) {
                    Input::QueuePointerDown(logical(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (ours(e.button.windowID) && e.button.button == SDL_BUTTON_LEFT) {
                    Input::QueuePointerUp(logical(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                KeyCode key;
                // MapKey stands last, so key is filled whenever the code below is reached.
                // Auto-repeats are dropped: a held key queues one down and, on release, one up.
                if (!ours(e.key.windowID) || e.key.repeat || !MapKey(e.key.keysym.sym, key)) {
                    break;
                }
                if (e.type == SDL_KEYDOWN) {
                    Input::QueueKeyDown(key);
                } else {
                    Input::QueueKeyUp(key);
                }
                break;
            }
            case SDL_TEXTINPUT:
                if (ours(e.text.windowID)) {
                    Input::QueueText(e.text.text);
                }
                break;
            default:
                break;
        }
    }
}

// Computed from both flags, so the order of events does not matter. After minimize and focus loss,
// a restore alone still gives true; only regained focus makes it false.
void SdlWindowRenderer::UpdatePause() {
    if (engine_) {
        engine_->Pause(!focused_ || minimized_);
    }
}

// Compares with SDL's own state, so start and stop are called on a change and not at every pump.
void SdlWindowRenderer::UpdateTextInput() {
    const bool want = FocusedInputField();
    if (want != textInputActive()) {
        if (want) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
}

}  // namespace Tovu::Engine
