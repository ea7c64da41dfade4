#pragma once

namespace Tovu::Core::UI {

// Which movement a swipe area measures (see SwipeForAction).
enum class Direction : int { Up = 0, Down = 1, UpDown = 2, Left = 3, Right = 4, LeftOrRight = 5 };

}  // namespace Tovu::Core::UI
