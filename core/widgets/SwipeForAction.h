#pragma once

#include <memory>

#include "core/events/GameEventArg.h"
#include "core/events/GameEventBoolListener.h"
#include "core/events/UIAction.h"
#include "core/widgets/Direction.h"
#include "engine/base/Event.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace Tovu::Core::UI {

// A swipe area: a drag across it that travels far enough in its direction sends its action. The travel runs
// from where the drag began (the begin-drag event's position) to where the pointer is when the drag ends, in
// screen pixels:
//   Up: y - startY;  Down: startY - y;  Left: x - startX;  Right: startX - x;
//   UpDown: |y - startY|;  LeftOrRight: |x - startX|
// (so Left fires on a movement towards growing x, and Right on the opposite: scenes pick the value for the
// movement they want). It fires when the travel is strictly greater than swipeDistanceForAction x the screen
// width. Firing raises actionEvent with the action's name (when set), then Swiped with the action, then, for
// UpDown, swipedAction with true for a downward swipe, and for LeftOrRight, swipedAction with true for a
// leftward one. The object needs a graphic that takes the pointer.
class SwipeForAction : public Engine::UIBehaviour,
                       public Engine::IBeginDragHandler,
                       public Engine::IDragHandler,
                       public Engine::IEndDragHandler {
public:
    Events::UIAction action;
    std::shared_ptr<Events::GameEventArg> actionEvent;
    Direction direction = Direction::Up;
    float swipeDistanceForAction = 0.1f;
    Engine::Event<const Events::UIAction&> Swiped;
    Events::SceneEventBool swipedAction;
    float startY = 0;
    float startX = 0;

    void OnBeginDrag(Engine::PointerEventData& eventData) override;
    void OnDrag(Engine::PointerEventData& eventData) override;
    void OnEndDrag(Engine::PointerEventData& eventData) override;

    // The travel of a drag from the start to `current` along `direction`.
    float Travel(Engine::Vec2 current) const;
};

}  // namespace Tovu::Core::UI
