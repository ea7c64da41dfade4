#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "server/timers/TimeSpanFormat.h"

namespace Tovu::Covel {

// The time left of a pet's super mode, as minutes and seconds ("mm:ss"; super modes last well under an hour,
// so hours are left out).
class PetsSuperModeCountdownView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> uiText;

    void UpdateView(Timers::TimeSpan timeLeft);
};

}  // namespace Tovu::Covel
