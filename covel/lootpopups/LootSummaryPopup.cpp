/*
 * Fills a loot summary popup from its data and carries it through to the buttons. OnAwake keeps
 * the authored formats, HandlePopupData writes the texts and starts AnimateReward, and the promise
 * it gets back either brings up the buttons or rejects the popup. The callbacks hold a Ref instead
 * of a bare pointer, because the popup may be closed or gone by the time they run.
 */
#include "covel/lootpopups/LootSummaryPopup.h"

#include <exception>

#include "core/services/ServiceLocator.h"
#include "core/views/CompositeFormat.h"
#include "server/dictionary/DictionaryTextItem.h"

namespace Tovu::Covel {

namespace {

// The text's format: its dictionary value when the table has one, else what the template authored.
std::string FormatOf(const Engine::Text& text, const std::string& authored) {
    // Looked up at every show, so a table filled after the popup woke still supplies the format.
    if (const auto* item = text.GetComponent<Dictionary::DictionaryTextItem>()) {
        return item->Value().value_or(authored);
    }
    return authored;
}

}  // namespace

void LootSummaryPopup::OnAwake() {
    if (soundService == nullptr) {
        soundService = Services::ServiceLocator::TryGetS<Audio::ISoundService>();
    }
    // Read once: after the first show the texts hold filled-in values, no longer the formats.
    if (Engine::Text* text = fromLootText.Get()) {
        fromFormat_ = text->text();
    }
    if (Engine::Text* text = multiplierText.Get()) {
        multiplierFormat_ = text->text();
    }
    if (UI::NumberRunner* amount = winAmountText.Get()) {
        amount->animationTime = kCountUpSeconds;
    }
}

void LootSummaryPopup::HandlePopupData(const LootPopupData& data) {
    gameObject()->SetActive(true);
    if (Engine::GameObject* brag = bragButton.Get()) {
        brag->SetActive(data.allowBrag);
    }
    if (soundService != nullptr) {
        soundService->Play(kAppearSound, 1, 1, false, 0);
    }
    if (UI::NumberRunner* amount = winAmountText.Get()) {
        // Without a count-up the amount shown is the one won at once.
        amount->Value(data.multiplier > 1 ? data.baseQuantity : data.quantity);
    }
    if (data.multiplier > 1) {
        if (Engine::GameObject* badge = multiplier.Get()) {
            badge->SetActive(true);
        }
        if (Engine::Text* text = multiplierText.Get()) {
            text->set_text(Core::FormatValue(FormatOf(*text, multiplierFormat_), data.multiplier));
        }
    }
    if (Engine::Text* text = fromLootText.Get()) {
        text->set_text(Core::FormatValue(FormatOf(*text, fromFormat_), data.lootieName));
    }

    const Engine::Ref<LootSummaryPopup> self(this);
    AnimateReward(data)
        .Then([self] {
            LootSummaryPopup* popup = self.Get();
            // A closed popup can still exist, so the null test alone would let the buttons appear
            // on one that has already resolved.
            if (popup == nullptr || !popup->lifeCyclePromise.IsPending()) {
                return;
            }
            if (Engine::GameObject* buttons = popup->buttonLayout.Get()) {
                buttons->SetActive(true);
            }
        })
        .Catch([self](const std::exception_ptr& failure) {
            if (LootSummaryPopup* popup = self.Get()) {
                popup->RejectLifeCycle(failure);
            }
        })
        .Done();
}

Engine::Promise<> LootSummaryPopup::AnimateReward(const LootPopupData& data) {
    if (data.multiplier <= 1) {
        return Engine::Promise<>::Resolved();
    }
    const Engine::Ref<LootSummaryPopup> self(this);
    // Copied because the callback runs a second later, when the caller's data may be gone.
    const std::int64_t quantity = data.quantity;
    // The promise returned settles only after the inner one, so the buttons wait for the delay and
    // the run: 1.0 + 0.5 seconds.
    return promiseTimer.WaitFor(kCountUpDelay).Then([self, quantity] {
        LootSummaryPopup* popup = self.Get();
        // Closing is no failure, so this resolves; a rejection would reach the Catch in
        // HandlePopupData.
        if (popup == nullptr || !popup->lifeCyclePromise.IsPending()) {
            return Engine::Promise<>::Resolved();
        }
        // Read after the wait, so a runner replaced in the meantime is the one that runs.
        UI::NumberRunner* amount = popup->winAmountText.Get();
        return amount != nullptr ? amount->Animate(quantity) : Engine::Promise<>::Resolved();
    });
}

void LootSummaryPopup::ClosePopupRequested() {
    Resolve();
}

}  // namespace Tovu::Covel
