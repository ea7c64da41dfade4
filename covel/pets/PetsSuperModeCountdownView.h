#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "server/timers/TimeSpanFormat.h"

namespace Tovu::Covel {

// The time left of a pet's super mode: minutes and seconds ("02:05"), with the whole hours in front when
// there are any ("1:02:05"), so a long super mode never reads as a short one.
class PetsSuperModeCountdownView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> uiText;

    void UpdateView(Timers::TimeSpan timeLeft);
};

}  // namespace Tovu::Covel
