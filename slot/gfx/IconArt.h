#pragma once

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

namespace Tovu::GFX {

// The reward icons of the effects, by resource path, and their loading: a missing picture is no failure
// (until the art lands, images without a sprite draw as plain boxes of their colour).
class IconArt {
public:
    IconArt() = delete;

    static constexpr const char* Coin = "Art/Icons/Coin";
    static constexpr const char* Spin = "Art/Icons/Spin";
    static constexpr const char* Shield = "Art/Icons/Shield";
    static constexpr const char* Attack = "Art/Icons/Attack";
    static constexpr const char* Loot = "Art/Icons/Loot";
    static constexpr const char* Sparkle = "Art/Icons/Sparkle";

    // The picture at `path` (a sprite, or a sprite over a texture); null, without a log line, when the
    // resources have none, and null when it is neither.
    static std::shared_ptr<Engine::Sprite> Load(const std::string& path);
};

}  // namespace Tovu::GFX
