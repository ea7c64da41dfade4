/*
 * Rebuilds the target buttons from a covel view's items and finds them again later by walking the
 * children of the same holder, so no list of buttons is kept. Set clears everything under that
 * holder, including children it did not make, so a shared holder would lose its other contents.
 */
#include "covel/attack/AttackTargeting.h"

#include "core/logger/TovuLogger.h"
#include "covel/attack/AttackTargetButton.h"
#include "covel/views/BuildItemView.h"
#include "covel/views/CovelView.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

Engine::Transform* AttackTargeting::Holder() {
    return targetsHolder ? targetsHolder.Get() : transform();
}

void AttackTargeting::Set(CovelView* covelView) {
    Engine::Transform* holder = Holder();
    // Removed at once, so the buttons of the new covel view are the only ones found by name this frame.
    while (holder->childCount() > 0) {
        // Taking the last child each time ends only because an immediate destroy lowers the child
        // count; a deferred one would loop here for ever.
        Engine::DestroyImmediate(holder->GetChild(holder->childCount() - 1)->gameObject());
    }
    if (covelView == nullptr) {
        return;
    }
    for (BuildItemView* item : covelView->Items()) {
        if (item->Data.progress == 0) {
            continue;
        }
        Engine::GameObject* made = Engine::TemplateRegistry::Shared().Instantiate(targetTemplate, holder);
        if (made == nullptr) {
            // One failure ends the whole pass with a single log line; buttons already made stay.
            TovuLogger::Error("The target button template '" + targetTemplate + "' made nothing");
            return;
        }
        made->set_tag(item->Data.type);
        made->set_name(kButtonNamePrefix + item->Data.type);
        if (auto* button = made->GetComponentInChildren<AttackTargetButton>(true)) {
            button->attackTargetEvent = attackTargetEvent;
        }
        Engine::Transform* anchor = item->icon ? item->icon->transform() : item->transform();
        // The button and its anchor have different parents, so the world position is copied, not
        // the local one.
        made->transform()->set_position(anchor->position());
    }
}

std::vector<AttackTargetButton*> AttackTargeting::Buttons() {
    Engine::Transform* holder = Holder();
    std::vector<AttackTargetButton*> out;
    for (int i = 0; i < holder->childCount(); ++i) {
        if (auto* button =
                holder->GetChild(i)->gameObject()->GetComponentInChildren<AttackTargetButton>(true)) {
            out.push_back(button);
        }
    }
    return out;
}

}  // namespace Tovu::Covel
