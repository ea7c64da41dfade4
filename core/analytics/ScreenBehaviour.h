#pragma once

#include <string>

#include "core/analytics/ScreenType.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Analytics::Utils {

// Sits on a screen or popup template and reports it to analytics: opened each time it is enabled, closed
// each time it is disabled (a popup destroyed when it closes is disabled first). The reports go through the
// dispatcher registered in the service locator at that moment; before the locator exists they are dropped,
// and a dispatcher without screen channels drops them too.
class ScreenBehaviour : public Engine::Behaviour {
public:
    // ---- Set on the template.
    std::string screen;  // one of ScreenNames
    Events::ScreenType screenType = Events::ScreenType::FullScreen;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tovu::Analytics::Utils
