#pragma once

#include <memory>
#include <string>

#include "engine/data/TemplateRegistry.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Covel {

// The template paths of the build screen's controls.
struct BuildMenuPaths {
    static constexpr const char* BuildMenu = "BuildMenuPrefab";
    static constexpr const char* UpgradeButton = "UpgradeButtonPrefab";
};

// The placeholder pictures the templates load (resources/Art/Covel, made by the placeholder art script).
struct BuildMenuArt {
    static constexpr const char* Upgrade = "Art/Covel/Upgrade";
    static constexpr const char* UpgradePressed = "Art/Covel/UpgradePressed";
    static constexpr const char* Fix = "Art/Covel/Fix";
    static constexpr const char* FixPressed = "Art/Covel/FixPressed";
    static constexpr const char* Pip = "Art/Covel/Pip";
    static constexpr const char* PipEmpty = "Art/Covel/PipEmpty";
    static constexpr const char* Coin = "Art/Covel/Coin";
    static constexpr const char* Done = "Art/Covel/Done";
    static constexpr const char* Card = "Art/Covel/MenuCard";
};

// The picture at a resource path (a sprite, or a sprite over a texture); null, without a log line, when the
// resources have none: until the art is there, images without a sprite draw as boxes of their colour.
std::shared_ptr<Engine::Sprite> LoadBuildMenuPicture(const std::string& path);

// Registers the builders of "BuildMenuPrefab" (one build menu: a card about 170 x 190 with the next level's
// picture and its outline, the cost box with a coin, four level pips, the build and the fix button and the
// done mark) and of "UpgradeButtonPrefab" (an 80 x 80 button showing the upgrade or repair picture). Each
// builder sets its component's fields before the component wakes; the objects are named after their
// building when the control gets its data.
void RegisterBuildMenuTemplates(Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Covel
