#pragma once

#include <string>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tovu::UI::PlaceholderPopupArt {

// The flat placeholder look every popup template shares until the real art arrives.
inline const Engine::Color kPanel(0.18f, 0.2f, 0.26f, 1);
inline const Engine::Color kButton(0.33f, 0.62f, 0.36f, 1);
inline const Engine::Color kSecondButton(0.55f, 0.33f, 0.3f, 1);
inline constexpr Engine::Vec2 kPanelSize(440, 320);

// A root filling the parent, with a transparent image that keeps presses from reaching what lies below.
Engine::GameObject* MakeRoot(const std::string& name, Engine::Transform* parent);
// Lets the popup report itself to analytics under `screenName` (one of Analytics::ScreenNames) while it is
// shown.
void ReportAsPopupScreen(Engine::GameObject* root, const std::string& screenName);
// The popup's centred panel.
Engine::Transform* MakePanel(Engine::GameObject* root);
// A centred label of the given box size at a position on the panel.
Engine::Text* MakeLabel(const std::string& name, Engine::Transform* panel, const std::string& text,
                        float size, Engine::Vec2 box, Engine::Vec2 at);
Engine::Button* MakeButton(const std::string& name, Engine::Transform* panel, const std::string& label,
                           Engine::Vec2 size, Engine::Vec2 at, Engine::Color color = kButton);

}  // namespace Tovu::UI::PlaceholderPopupArt
