/*
 * Ties one UI button's click to the shared attack event: waking subscribes, destruction
 * unsubscribes, and a click in between raises the object's tag as it reads at that moment.
 */
#include "covel/attack/AttackTargetButton.h"

#include <any>
#include <string>

#include "engine/scene/GameObject.h"

namespace Tovu::Covel {

void AttackTargetButton::Awake() {
    if (!button) {
        button = Engine::Ref<Engine::Button>(gameObject()->GetComponent<Engine::Button>());
    }
    if (button) {
        clicks_.Add(button->onClick, this, &AttackTargetButton::OnClick);
    }
}

void AttackTargetButton::OnDestroy() {
    clicks_.Clear();
}

void AttackTargetButton::OnClick() {
    if (attackTargetEvent) {
        attackTargetEvent->Raise(std::any(std::string(gameObject()->tag())));
    }
}

}  // namespace Tovu::Covel
