#pragma once

#include "engine/scene/Scene.h"

namespace Tovu::Loading {

// Builds the loading scene ("LoadingScene", build index 1): a canvas with the loading view (bar and rotating
// text), the developer step view, the login view, the app-tracking consent component and the loading
// controller, wired to the process-wide shared channels, values and models.
void BuildLoadingScene(Engine::Scene& scene);

}  // namespace Tovu::Loading
