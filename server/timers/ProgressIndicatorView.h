#pragma once

#include <map>
#include <memory>
#include <string>

#include <any>
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "server/timers/ProgressIndicatorService.h"

namespace Tovu::Timers {

// The blocking progress overlay: shown while any indicator id is started and not yet stopped. Starts are
// counted per id, so two overlapping "dummy" requests keep it up until both stop; a stop without a start is
// ignored. Listens while enabled; the overlay is a child object it shows and hides.
class ProgressIndicatorView : public Engine::Behaviour {
public:
    std::shared_ptr<ProgressIndicatorService> service;
    Engine::Ref<Engine::GameObject> overlay;

    // A full-screen overlay (a dim image that takes every pointer event) under `parent`, hidden, with its
    // view listening to `service`.
    static ProgressIndicatorView* Create(Engine::Transform* parent,
                                         std::shared_ptr<ProgressIndicatorService> service);

    bool IsShowing() const;
    int ActiveCount(const std::string& id) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnStart(const std::any& id);
    void OnStop(const std::any& id);
    void Refresh();

    std::map<std::string, int> active_;
    Engine::Subscriptions subscriptions_;  // the service's two channels, while enabled
};

}  // namespace Tovu::Timers
