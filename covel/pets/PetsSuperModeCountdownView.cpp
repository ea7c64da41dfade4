/*
 * Turns a remaining time into label text, and does nothing while no label is set.
 */
#include "covel/pets/PetsSuperModeCountdownView.h"

#include <chrono>
#include <string>

namespace Tovu::Covel {

void PetsSuperModeCountdownView::UpdateView(Timers::TimeSpan timeLeft) {
    if (Engine::Text* text = uiText.Get()) {
        // Counts total hours, so 26 h 5 s gives 26 in front of "00:05".
        const auto hours = std::chrono::duration_cast<std::chrono::hours>(timeLeft).count();
        const std::string minutes = Timers::FormatTimeSpan(timeLeft, "mm\\:ss");
        text->set_text(hours > 0 ? std::to_string(hours) + ":" + minutes : minutes);
    }
}

}  // namespace Tovu::Covel
