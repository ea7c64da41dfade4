/*
 * Turns the command line into an options struct, or into a message saying what was wrong with it.
 * Parse walks the arguments once from left to right, and an option that takes a value moves the
 * shared index on past it. The first mistake ends the walk with no options at all, so a caller
 * never gets a half-read command line. The usage text is kept by hand beside the parser, so a new
 * option has to be added to both.
 */
#include "app/AppOptions.h"

#include <cmath>
#include <cstdlib>

namespace Tovu::App {

const char* AppOptions::Usage() {
    return "usage: tovu [--headless] [--exit-after SECONDS] [--snapshot FILE.png] [--server URL]\n"
           "            [--data-dir DIR] [--trace FILE] [--press NAME,...] [--autospin N] [--unpaced]\n"
           "            [--server-config FILE]\n"
           "  --headless          run without a window (the default when there is no display)\n"
           "  --exit-after S      quit after S seconds of game time\n"
           "  --snapshot FILE     write the last frame as a PNG picture when quitting\n"
           "  --server URL        play against this game server (default: a local server inside the game)\n"
           "  --data-dir DIR      stored settings, caches and the local server's world (default:\n"
           "                      $XDG_DATA_HOME/tovu or ~/.local/share/tovu)\n"
           "  --trace FILE        write one JSON line per scene, screen, request, popup and error\n"
           "  --press NAMES       press these buttons (object names, comma separated) in order as each\n"
           "                      appears, for scripted runs (GuestButton,GuestButton signs in as a guest)\n"
           "  --autospin N        press SpinButton N times, each once the slot is idle, then quit when the\n"
           "                      last spin has settled (sign in first, e.g. with --press)\n"
           "  --unpaced           step frames of 1/60 s of game time back to back without sleeping (waiting\n"
           "                      only for replies in flight), for soaks and measurements\n"
           "  --server-config F   a JSON patch over the world data of the local server inside the game, for\n"
           "                      soaks and measurements (a new player's spins, say)\n";
}

// `error` is written only on failure and is not cleared on success, so the returned optional, not
// the text, tells whether parsing worked. An option given twice keeps its last value, except
// --press, which adds to the names already there.
std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps `i` onto the value, so the loop's own ++i then lands on the next option. The value
        // is taken as it stands, even when it begins with dashes. `a` stays bound to the option's
        // own text after the step.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--unpaced") {
            options.unpaced = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a mistake later in the line still returns
            // nothing instead of the help request.
            options.help = true;
        } else if (a == "--exit-after") {
            std::string text;
            if (!value(text)) {
                return std::nullopt;
            }
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use, so the whole text counts as a
            // number only when `end` reaches its end: "3s" stops at the s and is refused. Empty
            // text needs its own test, because there `end` already equals the end. strtod also
            // reads "nan" and "inf", which isfinite turns away. Zero is allowed.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) || seconds < 0) {
                error = "--exit-after needs a number of seconds, not \"" + text + "\"";
                return std::nullopt;
            }
            options.exitAfterSeconds = seconds;
        } else if (a == "--snapshot") {
            if (!value(options.snapshotPath)) {
                return std::nullopt;
            }
            if (options.snapshotPath.empty()) {
                error = "--snapshot needs a file name";
                return std::nullopt;
            }
        } else if (a == "--server") {
            if (!value(options.serverUrl)) {
                return std::nullopt;
            }
            if (options.serverUrl.rfind("http://", 0) != 0 && options.serverUrl.rfind("https://", 0) != 0) {
                error = "--server needs an http:// or https:// address, not \"" + options.serverUrl + "\"";
                return std::nullopt;
            }
            while (!options.serverUrl.empty() && options.serverUrl.back() == '/') {
                options.serverUrl.pop_back();
            }
        } else if (a == "--press") {
            std::string list;
            if (!value(list)) {
                return std::nullopt;
            }
            std::size_t start = 0;
            // Splits at commas and drops empty pieces. For "A,,B" the pieces are 0 to 1, 2 to 2
            // (empty, skipped) and 3 to 4; then start becomes 5, past the size of 4, and the loop
            // ends. The <= lets start equal the size, as after a trailing comma, which gives one
            // more empty piece.
            while (start <= list.size()) {
                std::size_t end = list.find(',', start);
                if (end == std::string::npos) {
                    end = list.size();
                }
                if (end > start) {
                    options.presses.push_back(list.substr(start, end - start));
                }
                start = end + 1;
            }
            if (options.presses.empty()) {
                error = "--press needs button names";
                return std::nullopt;
            }
        } else if (a == "--autospin") {
            std::string text;
            if (!value(text)) {
                return std::nullopt;
            }
            char* end = nullptr;
            const long count = std::strtol(text.c_str(), &end, 10);
            // The upper bound also covers overflow: strtol gives the largest long for a number too
            // big for it, which is over 1000000 as well. Within these limits the cast to int below
            // cannot lose anything.
            if (text.empty() || end != text.c_str() + text.size() || count < 1 || count > 1000000) {
                error = "--autospin needs a number of spins from 1 to 1000000, not \"" + text + "\"";
                return std::nullopt;
            }
            options.autoSpins = static_cast<int>(count);
        } else if (a == "--data-dir") {
            if (!value(options.dataDir)) {
                return std::nullopt;
            }
            if (options.dataDir.empty()) {
                error = "--data-dir needs a folder";
                return std::nullopt;
            }
        } else if (a == "--server-config") {
            if (!value(options.serverConfigPath)) {
                return std::nullopt;
            }
            if (options.serverConfigPath.empty()) {
                error = "--server-config needs a file name";
                return std::nullopt;
            }
        } else if (a == "--trace") {
            if (!value(options.tracePath)) {
                return std::nullopt;
            }
            if (options.tracePath.empty()) {
                error = "--trace needs a file name";
                return std::nullopt;
            }
        } else {
            // Also reached by a value after a flag that takes none ("--unpaced yes" fails on
            // "yes") and by the --name=value form, since names are compared whole.
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace Tovu::App
