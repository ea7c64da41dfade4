// Tovu's entry point: reads the command line and runs the game (GameApp).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    using Tovu::App::AppOptions;
    std::string error;
    // Starts at argv + 1 to leave out the program name.
    const std::optional<AppOptions> options =
        AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        // Rejected arguments send the reason and the usage to stderr and exit with 2; requested
        // help goes to stdout and exits with 0.
        std::fprintf(stderr, "tovu: %s\n%s", error.c_str(), AppOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::printf("%s", AppOptions::Usage());
        return 0;
    }
    return Tovu::App::GameApp::Run(*options);
}
