/*
 * Fits a rectangle to the screen's safe area by turning pixels into anchors, which are fractions
 * of the screen. Awake does this with the device's area, while Apply does it with DebugArea and
 * first saves the anchors, so that ResetView can put them back. Both go through ApplySafeArea,
 * where `bottom` and `top` choose which anchors change.
 */
#include "core/widgets/SafeArea.h"

#include <cstdio>
#include <string>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/device/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace Tovu::UI {

namespace {

std::string Text(const Engine::Rect& r) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "(x:%.2f, y:%.2f, width:%.2f, height:%.2f)", r.x, r.y, r.width,
                  r.height);
    return buffer;
}

std::string Text(Engine::Vec2 v) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", v.x, v.y);
    return buffer;
}

Engine::RectTransform& RectOf(Engine::Behaviour& element) {
    auto* rect = element.GetComponent<Engine::RectTransform>();
    if (rect == nullptr) {
        throw Engine::NullReferenceError("The safe area on '" + element.gameObject()->name() +
                                         "' has no rectangle transform");
    }
    return *rect;
}

}  // namespace

void SafeArea::Awake() {
    ApplySafeArea(Engine::Screen::safeArea());
}

Engine::Vec2 SafeArea::ActiveAnchorMax() const {
    const auto* rect = GetComponent<Engine::RectTransform>();
    // Without a rectangle transform this gives a default vector, where the applying methods throw.
    return rect != nullptr ? rect->anchorMax() : Engine::Vec2();
}

void SafeArea::ApplySafeArea(const Engine::Rect& r) {
    Engine::RectTransform& rect = RectOf(*this);
    const auto w = static_cast<float>(Engine::Screen::width());
    const auto h = static_cast<float>(Engine::Screen::height());
    // A screen without a size would mean dividing by zero, so the anchors stay as they are.
    if (w <= 0 || h <= 0) {
        return;
    }
    if (bottom) {
        rect.set_anchorMin(Engine::Vec2(r.x / w, r.y / h));
    }
    if (top) {
        // On a 1000 by 2000 screen, an area at (0, 100) of size 1000 by 1800 gives a minimum of
        // (0, 0.05) and a maximum of (1, 0.95).
        const Engine::Vec2 anchorMax((r.x + r.width) / w, (r.y + r.height) / h);
        Engine::Console::Info("Applying safe area: " + Text(rect.rect()) +
                              ", anchor max = " + Text(anchorMax));
        rect.set_anchorMax(anchorMax);
    }
}

void SafeArea::Apply() {
    Engine::RectTransform& rect = RectOf(*this);
    // Saved only on the first call, or a second Apply would store the already changed anchors as
    // the original ones.
    if (!appliedOnce) {
        originalAnchorMin = rect.anchorMin();
        originalAnchorMax = rect.anchorMax();
        appliedOnce = true;
    }
    const auto w = static_cast<float>(Engine::Screen::width());
    const auto h = static_cast<float>(Engine::Screen::height());
    // DebugArea is in fractions of the screen: a y of 0.05 on a height of 2000 becomes 100 pixels.
    ApplySafeArea(Engine::Rect(DebugArea.x * w, DebugArea.y * h, DebugArea.width * w, DebugArea.height * h));
}

void SafeArea::ResetView() {
    if (!appliedOnce) {
        return;
    }
    Engine::RectTransform& rect = RectOf(*this);
    rect.set_anchorMin(originalAnchorMin);
    rect.set_anchorMax(originalAnchorMax);
    // Lets the next Apply save the anchors afresh.
    appliedOnce = false;
}

}  // namespace Tovu::UI
