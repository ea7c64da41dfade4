#pragma once

#include "engine/data/TemplateRegistry.h"

namespace Tovu::UI {

// The template paths of the framework's dialogs, as the popup table (resources/PopupsTypeToResource.json)
// lists them.
struct FrameworkPopupPaths {
    static constexpr const char* ErrorPopup = "Popups/ErrorPopup";
    static constexpr const char* MessagePopup = "Popups/MessagePopup";
    static constexpr const char* QuitDialog = "Popups/QuitDialog";
};

// Registers the builders of the error popup, the message popup and the quit dialog under their paths. Each
// builds, under the parent it is given, a root that fills the parent and blocks the pointer, a centred
// panel with flat placeholder art, its labels and buttons, and the popup component on the root, with the
// component's fields set before it wakes. The app and the tests call this once the engine runs.
void RegisterFrameworkPopupTemplates(Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::UI
