#pragma once

#include <filesystem>

#include "app/AppOptions.h"

namespace Tovu::App {

// The application: the data folder (stored settings, caches, crash log, the local server's world), the local
// game server unless --server names one, a real clock and an engine, the hosted services, the game's scenes
// from the preloader on, a window (or none, headless), the sound card, and the frame loop at 60 frames a
// second (or unpaced, back to back), waiting on the network between frames, until the game quits (the window
// closes, SIGINT/SIGTERM arrive, or --exit-after's game time has passed). Runs headless when asked, when
// there is no display (no DISPLAY or WAYLAND_DISPLAY, and no SDL_VIDEODRIVER chosen), or when the window
// cannot be opened. Returns the process exit code.
class GameApp {
public:
    static int Run(const AppOptions& options);
    // $XDG_DATA_HOME/tovu, else ~/.local/share/tovu.
    static std::filesystem::path DefaultDataDir();
};

}  // namespace Tovu::App
