#pragma once

#include "engine/scene/SceneRegistry.h"

namespace Tovu::App {

// The scene the game shows until its real scenes arrive: a background, a title, a rich-text label, a button
// that plays a tone, and a popup over a dark tint that opens at start. The popup's OK closes it; the back key
// (Escape) closes it when open and opens it again otherwise. Placeholder art only: flat shapes and labels.
class PlaceholderScene {
public:
    static constexpr const char* kName = "Placeholder";
    static void Register(Engine::SceneRegistry& registry);
};

}  // namespace Tovu::App
