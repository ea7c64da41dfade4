/*
 * Eases an image's fill toward a percent asset, starting each frame from the fill the image holds
 * at that moment.
 */
#include "core/views/ProgressView.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace Tovu {

void ProgressView::Update() {
    Engine::Image* image = bar.Get();
    if (image == nullptr || !progress) {
        return;
    }
    const float target = static_cast<float>(progress->value) / 100.f;
    const float fill = image->fillAmount();
    if (!allowEmptying && target < fill) {
        image->set_fillAmount(target);
        return;
    }
    // The cap prevents overshoot on long frames. From 0 toward 0.8 with dt × fillSpeed = 0.1, the
    // fill becomes 0.08.
    image->set_fillAmount(fill + (target - fill) * std::min(1.f, Engine::Time::deltaTime() * fillSpeed));
}

}  // namespace Tovu
