#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tovu::App {

// What the command line asks for.
//   --headless          no window, even where a display is available
//   --exit-after S      quit once S seconds of game time have passed (scripted runs)
//   --snapshot FILE     on the way out, draw the last frame off screen and write it as a PNG
//   --server URL        the game server to play against (http or https); without it the local server runs
//                       inside the game on loopback, with its world kept in the data folder
//   --data-dir DIR      where stored settings, caches, the crash log and the local server's world live
//   --trace FILE        one JSON line per event worth checking from outside (scenes, screens, requests,
//                       popups, errors)
//   --press NAMES       scripted runs: press the buttons of these object names (comma separated), in order,
//                       each as soon as it can be pressed
//   --autospin N        scripted runs: press the spin button N times, each once the slot is idle, and quit
//                       when the last spin has settled
//   --unpaced           soaks and measurements: frames of 1/60 s of game time back to back, without sleeping
//                       (waiting only for replies in flight), instead of 60 frames a second of real time
//   --server-config F   soaks and measurements: a JSON patch over the world data of the local server inside
//                       the game (e.g. {"player": {"spins": 20000, "maxSpins": 20000}} for long runs)
//   --help
struct AppOptions {
    bool headless = false;
    std::optional<double> exitAfterSeconds;
    std::string snapshotPath;
    std::string serverUrl;
    std::string serverConfigPath;
    std::string dataDir;
    std::string tracePath;
    std::vector<std::string> presses;
    std::optional<int> autoSpins;
    bool unpaced = false;
    bool help = false;

    // Parses the arguments after the program name; on a mistake returns nothing and says why in `error`.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace Tovu::App
