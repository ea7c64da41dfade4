#pragma once

#include <filesystem>

namespace Tovu::App {

// What every run of the game (and every test that runs the real start-up) registers once before the first
// scene loads: the kinds of built-in asset the resources use, the reply record types of the game server,
// and the popup templates under the paths of the popup table.
class GameSetup {
public:
    // The built-in resources folder: $TOVU_RESOURCES_DIR when set, else the one the program was built with.
    static std::filesystem::path ResourcesDir();
    // Points the shared asset database at `resources` and registers the asset kinds and popup templates.
    static void Register(const std::filesystem::path& resources);
};

}  // namespace Tovu::App
