#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/base/Math.h"
#include "engine/data/Texture2D.h"
#include "engine/render/IRenderer.h"
#include "engine/render/Letterbox.h"

namespace Tovu::Engine {

// A desktop window showing the logical portrait screen (540 x 960 unless set otherwise), scaled to fit the
// window with bars where the proportions differ. The screen the game sees (Screen, Input) is the logical
// one: Screen is set to the logical size and pointer positions arrive in logical pixels, origin lower-left.
//
// Window events, read in the engine's input phase: the left mouse button is the primary pointer; Escape
// (and a phone's back key) is KeyCode::Escape, with Return, Space, Backspace, Tab and the arrows; typed text
// goes to Input::QueueText, and text input is on only while an InputField has the focus. Losing the focus or
// being minimized pauses the application (Engine::Pause(true)); getting both back resumes it. Closing the
// window asks the application to quit.
//
// With an engine, it plugs itself into that engine's input phase (events) and render phase (drawing) and
// unplugs when destroyed; destroy it before the engine. Making one installs the real glyph metrics. Throws
// InvalidOperationException, with SDL's reason, when there is no video or the window cannot be made.
class SdlWindowRenderer : public IRenderer {
public:
    struct Options {
        std::string title = "Tovu";
        Vec2 logicalSize{540, 960};
        int windowWidth = 540;
        int windowHeight = 960;
        bool resizable = true;
        bool vsync = false;  // the app paces frames itself
    };

    explicit SdlWindowRenderer(Engine* engine = nullptr);
    SdlWindowRenderer(Engine* engine, Options options);
    ~SdlWindowRenderer() override;
    SdlWindowRenderer(const SdlWindowRenderer&) = delete;
    SdlWindowRenderer& operator=(const SdlWindowRenderer&) = delete;

    void RenderFrame() override;
    std::int64_t framesRendered() const override { return frames_; }
    // The drawable size of the window in pixels.
    int pixelWidth() const override;
    int pixelHeight() const override;

    // Reads the pending window events into Input and the engine. Runs in the input phase when plugged in.
    void PumpEvents();

    // The logical screen within the window, in window coordinates (for pointer events).
    Letterbox windowLetterbox() const;
    std::uint32_t windowId() const;
    bool textInputActive() const;
    const Options& options() const { return options_; }

    // Uploads the texture again at its next use (after its pixels were changed in place).
    void InvalidateTexture(const Texture2D* texture);

private:
    struct Impl;
    void UpdatePause();
    void UpdateTextInput();

    std::unique_ptr<Impl> impl_;
    Options options_;
    Engine* engine_;
    Engine::HandlerId inputHandler_ = 0;
    Engine::HandlerId renderHandler_ = 0;
    std::int64_t frames_ = 0;
    bool focused_ = true;
    bool minimized_ = false;
};

}  // namespace Tovu::Engine
