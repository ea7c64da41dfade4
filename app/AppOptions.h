#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Tovu::App {

// What the command line asks for.
//   --headless          no window, even where a display is available
//   --exit-after S      quit once S seconds of game time have passed (scripted runs)
//   --snapshot FILE     on the way out, draw the last frame off screen and write it as a PNG
//   --help
struct AppOptions {
    bool headless = false;
    std::optional<double> exitAfterSeconds;
    std::string snapshotPath;
    bool help = false;

    // Parses the arguments after the program name; on a mistake returns nothing and says why in `error`.
    static std::optional<AppOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

}  // namespace Tovu::App
