/*
 * Fills an attack summary with its data, counts the reward up when there is a multiplier, and then
 * reveals the buttons. HandlePopupData drives each show; its delayed steps run through promises
 * and check a serial number, so that steps left over from an earlier show do nothing.
 * ClosePopupRequested plays the closing animation before settling the show. The title and badge
 * texts serve as formats, so they are saved before the first show overwrites them.
 */
#include "covel/attackpopups/AttackSummaryPopup.h"

#include <exception>

#include "core/services/ServiceLocator.h"
#include "core/views/CompositeFormat.h"
#include "server/dictionary/DictionaryTextItem.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

namespace {

// The text's table value when its DictionaryTextItem has one, else the format the text was authored with.
std::string FormatFor(const Engine::Text& text, const std::string& authored) {
    // Looked up at every show, so a table value that appears later is used the next time. A value
    // that is present but empty still wins over the authored format.
    if (const auto* item = text.gameObject()->GetComponent<Dictionary::DictionaryTextItem>()) {
        if (std::optional<std::string> value = item->Value()) {
            return *value;
        }
    }
    return authored;
}

void SetShown(Engine::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace

void AttackSummaryPopup::OnAwake() {
    TakeFormats();
    if (Engine::GameObject* brag = bragButton.Get()) {
        if (auto* button = brag->GetComponent<Engine::Button>()) {
            button->onClick.Add(this, &AttackSummaryPopup::BragClicked);
        }
    }
}

// Runs once, from OnAwake or from the first HandlePopupData, whichever comes first. A later read
// would take an already filled title such as "YOU ATTACKED Ann!" as the format, and with no {0}
// left every later target would show as Ann.
void AttackSummaryPopup::TakeFormats() {
    if (formatsTaken_) {
        return;
    }
    formatsTaken_ = true;
    if (Engine::Text* title = winTitle.Get()) {
        titleFormat_ = title->text();
    }
    if (Engine::Text* badge = betMultiplierText.Get()) {
        multiplierFormat_ = badge->text();
    }
}

void AttackSummaryPopup::HandlePopupData(const AttackSummaryPopupData& data) {
    TakeFormats();
    // With show 1 still waiting on its timer when show 2 starts, the serial becomes 2 and the
    // callbacks holding 1 find no current popup.
    const int show = ++showSerial_;
    if (Engine::GameObject* brag = bragButton.Get()) {
        brag->SetActive(data.allowBrag);
    }
    // The buttons wait for the reward to be counted; a show without a count brings them up below at once.
    SetShown(buttonLayout.Get(), false);
    if (auto sound = Services::ServiceLocator::TryGetS<Audio::ISoundService>()) {
        sound->Play(kAppearSound, 1, 1, false, 0);
    }
    gameObject()->SetActive(true);

    // With multiBet 3, baseQuantity 100 and quantity 300, the amount starts at 100 and later runs
    // to 300. With multiBet 1 it is 300 at once, and the badge stays hidden.
    const bool counts = data.multiBet > 1;
    if (UI::NumberRunner* amount = winAmountText.Get()) {
        amount->Value(counts ? data.baseQuantity : data.quantity);
    }
    if (Engine::Text* title = winTitle.Get()) {
        title->set_text(Core::TryFormatComposite(FormatFor(*title, titleFormat_),
                                                 {Core::FormatArgument::Of(data.targetName)}));
    }
    SetShown(betMultiplier.Get(), counts);
    if (counts) {
        if (Engine::Text* badge = betMultiplierText.Get()) {
            badge->set_text(Core::TryFormatComposite(FormatFor(*badge, multiplierFormat_),
                                                     {Core::FormatArgument::Of(data.multiBet)}));
        }
    }

    const Engine::Ref<AttackSummaryPopup> self(this);
    // Still the same show, and not settled yet.
    const auto current = [self, show]() -> AttackSummaryPopup* {
        AttackSummaryPopup* popup = self.Get();
        return popup != nullptr && popup->showSerial_ == show && popup->HasPendingShow() ? popup : nullptr;
    };
    Engine::Promise<> reward;
    if (!counts) {
        reward = Engine::Promise<>::Resolved();
    } else {
        // Copied out because data is a reference and the callback runs after this method has
        // returned.
        const std::int64_t quantity = data.quantity;
        reward = promiseTimer.WaitFor(kCountDelay).Then([current, quantity]() -> Engine::Promise<> {
            AttackSummaryPopup* popup = current();
            UI::NumberRunner* amount = popup != nullptr ? popup->winAmountText.Get() : nullptr;
            // A stale show or a missing amount resolves at once, so the chain still completes; the
            // next step makes its own check before showing buttons.
            if (amount == nullptr) {
                return Engine::Promise<>::Resolved();
            }
            amount->animationTime = kCountTime;
            return amount->Animate(quantity);
        });
    }
    // Both branches end here. A failure in the delay, the count or the reveal reaches the Catch,
    // which rejects the show only while it is still current and pending.
    reward
        .Then([current] {
            if (AttackSummaryPopup* popup = current()) {
                SetShown(popup->buttonLayout.Get(), true);
            }
        })
        .Catch([current](const std::exception_ptr& failure) {
            if (AttackSummaryPopup* popup = current()) {
                popup->RejectLifeCycle(failure);
            }
        })
        .Done();
}

void AttackSummaryPopup::ClosePopupRequested() {
    const Engine::Ref<AttackSummaryPopup> self(this);
    AnimateClose()
        .Then([self] {
            // The popup may be gone or its show already settled by the time the animation ends, so
            // both are checked before resolving.
            AttackSummaryPopup* popup = self.Get();
            if (popup != nullptr && popup->HasPendingShow()) {
                popup->Resolve();
            }
        })
        .Done();
}

// Raises the event and leaves the popup open; without an event the press does nothing.
void AttackSummaryPopup::BragClicked() {
    if (bragEvent) {
        bragEvent->Raise();
    }
}

}  // namespace Tovu::Covel
