#pragma once

#include <memory>

#include "engine/data/TemplateRegistry.h"
#include "server/dictionary/DictionaryConfig.h"

namespace Tovu::Covel {

// The template paths of the covel's own popups, as the popup table (resources/PopupsTypeToResource.json)
// lists them.
struct CovelPopupPaths {
    static constexpr const char* SuperCovelWelcomePopup = "Popups/SuperCovelWelcomePopup";
};

// The names of the objects that scripted presses and tests look for in the covel's popups.
struct CovelPopupNames {
    static constexpr const char* WelcomeGraphic = "WelcomeGraphic";
    static constexpr const char* RibbonText = "RibbonText";
    static constexpr const char* CompleteAllCovelsMessage = "CompleteAllCovelsMessage";
    static constexpr const char* CloseButton = "CloseButton";
};

// Registers the builder of the super-covel welcome popup under its path: a root that fills the parent and
// blocks the pointer, a centred panel with flat placeholder art holding the welcome picture (hidden until
// the popup has one), the ribbon text, the "complete every covel" message (authored with {0} for the covel's
// name) and a close button, and the popup component with its fields set before it wakes. `texts` is the text
// table the popup reads the covel's name from.
void RegisterCovelPopupTemplates(std::shared_ptr<Dictionary::DictionaryConfig> texts,
                                 Engine::TemplateRegistry& registry = Engine::TemplateRegistry::Shared());

}  // namespace Tovu::Covel
