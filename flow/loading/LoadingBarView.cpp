/*
 * Eases the bar's fill towards progress / 100 each frame, but sets a lower target at once when
 * emptying is not allowed.
 */
#include "flow/loading/LoadingBarView.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace Tovu::Loading {

void LoadingBarView::Update() {
    if (!bar || !progress) {
        return;
    }
    const float target = static_cast<float>(progress->value) / 100.0f;
    const float fill = bar->fillAmount();
    if (!allowEmptying && target < fill) {
        bar->set_fillAmount(target);
        return;
    }
    // With a 0.02 s frame and speed 10 the share is 0.2, so 0.5 heading for 1.0 becomes 0.6.
    const float share = std::min(1.0f, Engine::Time::deltaTime() * fillSpeed);
    bar->set_fillAmount(fill + (target - fill) * share);
}

}  // namespace Tovu::Loading
