#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEventArg.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"

namespace Tovu::Covel {

class AttackTargetButton;
class CovelView;

// The target buttons over a covel view: one per building that has something to lose.
class AttackTargeting : public Engine::Behaviour {
public:
    // The prefix of a target button's object name; the building type follows.
    static constexpr const char* kButtonNamePrefix = "AttackTargetButton_";

    // ---- Set with the template.
    // The TemplateRegistry path of a target button (its root carries an AttackTargetButton).
    std::string targetTemplate;
    // Where the buttons go; null: under this component's own object.
    Engine::Ref<Engine::Transform> targetsHolder;
    // Handed to every button made, which raises it with its building type.
    std::shared_ptr<Core::Events::GameEventArg> attackTargetEvent;

    // Removes the buttons there are, then gives each building view of the covel view whose building has a
    // progress other than 0 a button tagged and named with its type, placed over the building's picture.
    // A null covel view leaves no buttons.
    void Set(CovelView* covelView);

    // The buttons made by the last Set, in the covel view's order.
    std::vector<AttackTargetButton*> Buttons();

private:
    Engine::Transform* Holder();
};

}  // namespace Tovu::Covel
