#pragma once

#include "engine/scene/Behaviour.h"

namespace Tovu::UI::Menu::TopBar {

// Marks the top bar's object in the game scene, for code that looks the bar up by type. It has no fields
// and does nothing of its own.
class TopBarView : public Engine::Behaviour {};

}  // namespace Tovu::UI::Menu::TopBar
