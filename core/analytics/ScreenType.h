#pragma once

namespace Tovu::Analytics::Events {

// How a screen that reports itself is shown: the whole screen, or a popup over another screen.
enum class ScreenType {
    FullScreen = 0,
    Popup = 1,
};

}  // namespace Tovu::Analytics::Events
