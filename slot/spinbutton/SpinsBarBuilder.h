#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "core/variables/BoolVar.h"
#include "engine/base/Math.h"
#include "engine/scene/Transform.h"
#include "server/dictionary/DictionaryConfig.h"
#include "server/models/SpinConfig.h"
#include "server/timers/ICountdownTimerService.h"
#include "slot/spinbutton/SpinsController.h"

namespace Tovu::Slot {

// What the spin balance bar is wired to. The game scene takes the spin model from the player model, the
// spinning flag, the texts and the extra-spins channel from the shared assets; a test hands in its own.
struct SpinsBarWiring {
    std::shared_ptr<User::SpinConfig> spinConfig;
    std::shared_ptr<Core::BoolVar> isSpinning;
    std::shared_ptr<Dictionary::DictionaryConfig> texts;
    // Raised with "+<n>" when spins above the maximum arrive; none: no announcement.
    std::shared_ptr<Core::Events::GameEventArg> extraSpinsEvent;
    // Null: the registered countdown service.
    std::shared_ptr<Timers::ICountdownTimerService> timerService;
    // The bar's centre, from the centre of `parent`.
    Engine::Vec2 position{0, -380};
};

// The names of the bar's objects.
struct SpinsBarNames {
    static constexpr const char* Root = "SpinsBar";
    static constexpr const char* Fill = "SpinsBarFill";
    static constexpr const char* Text = "SpinsBarText";
    static constexpr const char* Subtitle = "SpinsSubtitle";
    static constexpr const char* ExtraSpins = "ExtraSpins";
    // The announcement's trigger on the bar's animator; its state hides the announcement when it ends.
    static constexpr const char* ExtraSpinsTrigger = "extra_spins";
    // How long an announcement stays.
    static constexpr float ExtraSpinsSeconds = 2;
};

// The spin balance bar under `parent`: "SpinsBar" (placed at `wiring.position`) with the spin icon, a fill
// bar following the balance in percent, "{0}/{1}" over it, the subtitle line under it (countdown text,
// extra-spins runner, a gentle bend) and the "+<n>" announcement of the extra-spins channel, which shows for
// ExtraSpinsSeconds. Builds in its own build scope.
SpinsController* BuildSpinsBar(Engine::Transform* parent, const SpinsBarWiring& wiring);

}  // namespace Tovu::Slot
