/*
 * Turns the outcome of a spin into one line of text and plays an animation with it. The reward
 * overload of UpdateWinText picks a single reward by a fixed order of kinds, whatever their order
 * in the list; both overloads write through the shared winText reference and end in SetTrigger.
 * Clear empties that same text, at once or through a delayed call. Each use of winText or animator
 * asks the reference again and skips the work when it yields null.
 */
#include "slot/reels/SlotWinText.h"

#include <cstdint>
#include <memory>

#include "core/views/CompositeFormat.h"
#include "engine/tween/Tweens.h"
#include "server/data/RewardTypes.h"
#include "server/dictionary/DictionaryExtensions.h"

namespace Tovu::Slot {

namespace DictionaryExtensions = Dictionary::DictionaryExtensions;
using Rewards::ClaimedReward;
using Rewards::RewardItem;
using Rewards::RewardTypes;

namespace {

// The returned pointer keeps nothing alive: the reward is still held by its entry in `rewards`, so
// use it only while that list exists. Entries without a reward are passed over.
const RewardItem* FirstOfType(const std::vector<ClaimedReward>& rewards, const char* type) {
    for (const ClaimedReward& claimed : rewards) {
        if (claimed.reward && claimed.reward->type == type) {
            return claimed.reward.get();
        }
    }
    return nullptr;
}

std::string Amount(std::int64_t quantity) {
    return Core::FormatValue("{0:N0}", quantity);
}

// Drops the last character, a whole UTF-8 sequence; nothing when the text is empty.
void DropLastCharacter(std::string& text) {
    // Continuation bytes in UTF-8 look like 10xxxxxx, so popping goes on until a byte of another
    // form is gone. For a final "é" (C3 A9), A9 is popped first and C3 then ends the loop.
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.back());
        text.pop_back();
        if ((byte & 0xC0) != 0x80) {
            return;
        }
    }
}

}  // namespace

void SlotWinText::Clear(bool immediate) {
    if (immediate) {
        if (Engine::Text* text = winText.Get()) {
            text->set_text("");
        }
        return;
    }
    // The callback holds a copy of the reference instead of `this`, and looks the text up only
    // when the delay has ended, so a text that is gone by then is skipped.
    Engine::Ref<Engine::Text> target = winText;
    Engine::Tweens::DelayedCall(
        clearDelay,
        [target] {
            if (Engine::Text* text = target.Get()) {
                text->set_text("");
            }
        },
        /*ignoreTimeScale=*/true)
        .SetTarget(this);
}

void SlotWinText::UpdateWinText(const std::vector<ClaimedReward>& rewards) {
    const RewardItem* gold = FirstOfType(rewards, RewardTypes::Gold);
    const RewardItem* shield = FirstOfType(rewards, RewardTypes::Shield);
    const RewardItem* superAttack = FirstOfType(rewards, RewardTypes::SuperAttackProgress);
    const RewardItem* superLoot = FirstOfType(rewards, RewardTypes::SuperLootProgress);
    const RewardItem* spins = FirstOfType(rewards, RewardTypes::Spins);
    Engine::Text* text = winText.Get();
    if (text != nullptr) {
        if (gold != nullptr) {
            // Kept apart from the outer test: joined with it, gold of 0 would fall through and let
            // shields or spins be shown.
            if (gold->quantity > 0) {
                text->set_text(Amount(gold->quantity));
            }
        } else if (shield != nullptr) {
            // The key has to be set before formatting, because the amount goes into the text this
            // key selects: "{0} Shields" with 3 gives "3 Shields".
            DictionaryExtensions::UpdateDictionaryKey(*text, ShieldsKey);
            DictionaryExtensions::FormatDictionaryText(*text, Amount(shield->quantity));
            if (shield->quantity == 1) {
                // The singular of the text.
                std::string singular = text->text();
                // Works on the finished text, so "1 Shields" becomes "1 Shield". This relies on
                // the table's text ending in a one-character plural.
                DropLastCharacter(singular);
                text->set_text(std::move(singular));
            }
        } else if (superAttack != nullptr || superLoot != nullptr) {
            // Attack wins when both kinds are present. The progress quantity never reaches the
            // text: super loot of 5 still reads "Super loot!".
            DictionaryExtensions::UpdateDictionaryKey(*text, superAttack != nullptr ? AttackKey : LootKey);
            DictionaryExtensions::FormatDictionaryText(*text, std::string());
        } else if (spins != nullptr) {
            DictionaryExtensions::UpdateDictionaryKey(*text, SpinsKey);
            DictionaryExtensions::FormatDictionaryText(*text, Amount(spins->quantity));
        }
    }
    // Stands outside the null check, so the animator is triggered even when there is no text to
    // write to.
    SetTrigger();
}

void SlotWinText::UpdateWinText(const std::string& text) {
    if (Engine::Text* label = winText.Get()) {
        label->set_text(text);
    }
    SetTrigger();
}

void SlotWinText::SetTrigger() {
    if (Engine::Animator* target = animator.Get()) {
        target->SetTrigger(trigger);
    }
}

}  // namespace Tovu::Slot
