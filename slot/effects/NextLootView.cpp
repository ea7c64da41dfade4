/*
 * Writes a target's amount and name into the view and picks the animation trigger by comparing the
 * new name with the text still on display.
 */
#include "slot/effects/NextLootView.h"

#include "core/logger/TovuLogger.h"
#include "engine/device/Culture.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Slot {

void NextLootView::Show(std::int64_t amount, const std::string& name) {
    Core::Logger::TovuLogger::Log("Show next loot target");
    gameObject()->SetActive(true);
    if (nextLootAmount) {
        nextLootAmount->set_text(Engine::Culture::Current().FormatN0(amount));
    }
    const char* trigger = kEnterTrigger;
    if (isNextLootSet) {
        // Must run before the name is written below, or each later call would find the same name.
        // Without a name text there is nothing to compare, and "replace" is chosen.
        const bool sameName = nextLootName && nextLootName->text() == name;
        trigger = sameName ? kIdleTrigger : kReplaceTrigger;
    }
    isNextLootSet = true;
    if (animator) {
        animator->SetTrigger(trigger);
    }
    if (nextLootName) {
        nextLootName->set_text(name);
    }
}

}  // namespace Tovu::Slot
