#include "covel/pets/PetsSuperModeCountdownView.h"

namespace Tovu::Covel {

void PetsSuperModeCountdownView::UpdateView(Timers::TimeSpan timeLeft) {
    if (Engine::Text* text = uiText.Get()) {
        text->set_text(Timers::FormatTimeSpan(timeLeft, "mm\\:ss"));
    }
}

}  // namespace Tovu::Covel
