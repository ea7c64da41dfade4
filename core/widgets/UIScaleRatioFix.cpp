/*
 * Shrinks a view in x and y on screens wider than BaseRatio, and skips the work while the ratio is
 * unchanged unless forced.
 */
#include "core/widgets/UIScaleRatioFix.h"

#include "engine/device/Application.h"
#include "engine/device/Screen.h"

namespace Tovu::Core::UI {

float UIScaleRatioFix::ScreenRatio() {
    const int height = Engine::Screen::height();
    // Dividing as integers would lose the fraction: 540 / 960 would give 0, not 0.5625.
    return height > 0 ? static_cast<float>(Engine::Screen::width()) / static_cast<float>(height) : 0.f;
}

void UIScaleRatioFix::ScaleViewToFit(bool force) {
    const float ratio = ScreenRatio();
    if (!force && cachedRatio == ratio) {
        return;
    }
    if (Engine::Application::isPlaying()) {
        cachedRatio = ratio;
    }
    if (ratio > BaseRatio) {
        // At twice BaseRatio the scale is half of defaultScale.
        const float scale = BaseRatio / ratio * defaultScale;
        transform()->set_localScale(Engine::Vec3(scale, scale, defaultScale));
    } else {
        transform()->set_localScale(Engine::Vec3(defaultScale, defaultScale, defaultScale));
    }
}

}  // namespace Tovu::Core::UI
