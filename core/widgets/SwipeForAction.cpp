/*
 * Turns a finished drag into an action. The start is stored when the drag begins, and nothing is
 * decided until it ends, when the pointer is read from the input device and measured against that
 * start.
 */
#include "core/widgets/SwipeForAction.h"

#include <any>
#include <cmath>
#include <string>

#include "engine/device/Input.h"
#include "engine/device/Screen.h"

namespace Tovu::Core::UI {

void SwipeForAction::OnBeginDrag(Engine::PointerEventData& eventData) {
    startX = eventData.position.x;
    startY = eventData.position.y;
}

void SwipeForAction::OnDrag(Engine::PointerEventData& /*eventData*/) {}

// For the four single directions the result is signed, so a movement the opposite way is negative
// and stays below a positive distance.
float SwipeForAction::Travel(Engine::Vec2 current) const {
    switch (direction) {
        case Direction::Up:
            return current.y - startY;
        case Direction::Down:
            return startY - current.y;
        case Direction::Left:
            return current.x - startX;
        case Direction::Right:
            return startX - current.x;
        case Direction::LeftOrRight:
            return std::fabs(current.x - startX);
        case Direction::UpDown:
            return std::fabs(current.y - startY);
    }
    return 0;
}

void SwipeForAction::OnEndDrag(Engine::PointerEventData& /*eventData*/) {
    const Engine::Vec2 current = Engine::Input::pointerPosition();
    if (!(Travel(current) > swipeDistanceForAction * static_cast<float>(Engine::Screen::width()))) {
        return;
    }
    if (actionEvent) {
        // Listeners must cast the payload to std::string, the exact type wrapped here.
        actionEvent->Raise(std::any(std::string(action.type)));
    }
    Swiped.Raise(action);
    if (direction == Direction::UpDown) {
        // A drag from y 500 to y 400 gives 500 > 400, so true.
        swipedAction.Raise(startY > current.y);
    } else if (direction == Direction::LeftOrRight) {
        swipedAction.Raise(startX > current.x);
    }
}

}  // namespace Tovu::Core::UI
