/*
 * Holds one process-wide screen state that the setters change and layout code reads. SetSafeArea
 * ends the link between size and safe area, and Reset restores it together with the defaults.
 */
#include "engine/device/Screen.h"

#include "engine/base/Exception.h"

namespace Tovu::Engine {

namespace {
struct ScreenState {
    int width = 540;
    int height = 960;
    bool safeAreaSet = false;
    Rect safeArea{0, 0, 540, 960};
};

ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

int Screen::width() {
    return State().width;
}
int Screen::height() {
    return State().height;
}
Rect Screen::safeArea() {
    return State().safeArea;
}

void Screen::SetSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        throw ArgumentOutOfRangeException("the screen size must be positive");
    }
    auto& s = State();
    s.width = width;
    s.height = height;
    // After SetSize(1080, 1920) alone the safe area is (0, 0, 1080, 1920); an area set explicitly
    // is kept unchanged, even if the new size is smaller.
    if (!s.safeAreaSet) {
        s.safeArea = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
    }
}

void Screen::SetSafeArea(Rect area) {
    auto& s = State();
    s.safeArea = area;
    s.safeAreaSet = true;
}

void Screen::Reset() {
    State() = ScreenState{};
}

}  // namespace Tovu::Engine
