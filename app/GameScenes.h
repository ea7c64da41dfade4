#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/SceneRegistry.h"

namespace Tovu::Engine {
class RectTransform;
}
namespace Tovu::Analytics::Services {
class AnalyticsService;
}

namespace Tovu::App {

class TraceWriter;

struct GameSceneSettings {
    // The game server's "host:port", pinged to watch the connection; empty: no pinging.
    std::string pingAddress;
    // Where handled errors are traced; may be null.
    TraceWriter* trace = nullptr;
    // Puts other attack and loot screens (a FeatureController each) on their containers in place of the
    // game's own, while the game scene is built, before the transition and flow managers look for them. For
    // tests of the flow around the screens.
    std::function<void(Engine::RectTransform* attackContainer, Engine::RectTransform* lootContainer)>
        featureScreens;
    // Makes the analytics back ends the bridge hands every event to, in order; unset: events go nowhere.
    std::function<std::vector<std::shared_ptr<Analytics::Services::AnalyticsService>>()> analyticsBackEnds;
};

// The game's four scenes: the first scene (build index 0) with the preloader and the components that live
// for the whole process (state manager, error handling, ping, application lifecycle, the analytics bridge,
// scene housekeeping),
// "DialogScene" (the popup holder with its tint, the "DialogRoot", the blocking loading overlay), the loading
// scene (build index 1) and "GameScene" (what the game scene holds so far: its root and a canvas).
class GameScenes {
public:
    static constexpr const char* FirstScene = "Preloader";
    static constexpr const char* DialogScene = "DialogScene";
    static constexpr const char* LoadingScene = "LoadingScene";
    static constexpr const char* GameScene = "GameScene";
    static constexpr const char* GameSceneRootTag = "GameSceneRoot";
    static constexpr const char* DialogRootTag = "DialogRoot";

    static void Register(Engine::SceneRegistry& registry, const GameSceneSettings& settings);
};

}  // namespace Tovu::App
