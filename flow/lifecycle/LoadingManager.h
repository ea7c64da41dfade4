#pragma once

#include <any>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"

namespace Tovu::App {

// One blocking loading overlay for any number of overlapping waits: the first start shows it, the stop that
// ends the last wait hides it. The indicator id the loading channels carry plays no part.
class LoadingManager : public Engine::Behaviour {
public:
    Engine::Ref<Engine::GameObject> loadingUI;
    // The waits in progress.
    int counter = 0;

    void HandleLoadingStart();
    void HandleLoadingStop();

    // The handlers of the progress indicator's start-loading and stop-loading channels.
    void OnStartLoading(const std::any& id);
    void OnStopLoading(const std::any& id);

private:
    void SetOverlay(bool visible);
};

}  // namespace Tovu::App
