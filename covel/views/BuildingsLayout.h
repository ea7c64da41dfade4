#pragma once

#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Covel {

class BuildItemAnimationController;
class CovelView;

// Turns the build screen's build events into the construction animation of the building concerned. Every
// call addresses the animation controller of the covel view's building view showing that type; a type no
// building view shows logs an error (and EndBuildAnimation gives a settled promise).
class BuildingsLayout : public Engine::Behaviour {
public:
    Engine::Ref<CovelView> covelView;

    void SetCovelView(CovelView* view);
    // A build of that building started: its construction animation starts.
    void OnBuildStarted(const std::string& type);
    // The reply came: the animation ends; the promise resolves when it has.
    Engine::Promise<> EndBuildAnimation(const std::string& type);
    bool IsBuilding(const std::string& type) const;
    // Every building's animation stops now (sound stopped, effect removed); pending promises stay pending.
    void CleanupAll();

private:
    BuildItemAnimationController* ControllerOf(const std::string& type) const;
};

}  // namespace Tovu::Covel
