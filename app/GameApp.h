#pragma once

#include "app/AppOptions.h"

namespace Tovu::App {

// The application: a real clock and an engine, the placeholder scene, a window (or none, headless), the
// sound card, and the frame loop at about 60 frames a second until the game quits (the window closes,
// SIGINT/SIGTERM arrive, or --exit-after's game time has passed). Runs headless when asked, when there is
// no display (no DISPLAY or WAYLAND_DISPLAY, and no SDL_VIDEODRIVER chosen), or when the window cannot be
// opened. Returns the process exit code.
class GameApp {
public:
    static int Run(const AppOptions& options);
};

}  // namespace Tovu::App
