#include "app/AppOptions.h"

#include <cmath>
#include <cstdlib>

namespace Tovu::App {

const char* AppOptions::Usage() {
    return "usage: tovu [--headless] [--exit-after SECONDS] [--snapshot FILE.png]\n"
           "  --headless          run without a window (the default when there is no display)\n"
           "  --exit-after S      quit after S seconds of game time\n"
           "  --snapshot FILE     write the last frame as a PNG picture when quitting\n";
}

std::optional<AppOptions> AppOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    AppOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
        } else if (a == "--help" || a == "-h") {
            options.help = true;
        } else if (a == "--exit-after") {
            std::string text;
            if (!value(text)) {
                return std::nullopt;
            }
            char* end = nullptr;
            const double seconds = std::strtod(text.c_str(), &end);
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
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace Tovu::App
