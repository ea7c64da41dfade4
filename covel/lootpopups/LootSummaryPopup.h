#pragma once

#include <memory>
#include <string>

#include "core/popups/PromisePopup.h"
#include "core/views/NumberRunner.h"
#include "covel/lootpopups/LootPopupData.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

// The popup that ends a loot raid: the gold won (with the reward's multiplier badge when it is above 1), the
// raided player's name, and the collect and brag buttons (the brag button only when bragging is allowed). The
// four variants differ only by their templates.
//
// Showing it plays kAppearSound. With a multiplier above 1 it shows the base gold and the badge (which the
// popup only ever shows: a template may keep it up), and kCountUpDelay seconds later on the popup's timer the
// amount runs up to the gold won in kCountUpSeconds. With a multiplier of 1 or less nothing waits and the
// gold won shows at once. Once that is done, and the popup is still open, the buttons appear. Closing (the
// collect button, the back key) resolves the popup at once; a close during the wait leaves the rest undone. A
// failure of the count-up rejects the popup. Main thread only.
class LootSummaryPopup : public Core::PromisePopup<LootPopupData> {
public:
    static constexpr const char* kAppearSound = "loot_summary_popup_appears";
    static constexpr float kCountUpDelay = 1.0f;
    static constexpr float kCountUpSeconds = 0.5f;

    // ---- Set by the template builder.
    // The gold amount.
    Engine::Ref<UI::NumberRunner> winAmountText;
    // Carries a DictionaryTextItem whose value is a format with {0}, the raided player's name; without a
    // value the text the template authored is the format.
    Engine::Ref<Engine::Text> fromLootText;
    // Holds the buttons; hidden until the amount has settled.
    Engine::Ref<Engine::GameObject> buttonLayout;
    Engine::Ref<Engine::GameObject> bragButton;
    // Carries a DictionaryTextItem whose value is a format with {0}, the multiplier (as fromLootText).
    Engine::Ref<Engine::Text> multiplierText;
    // The multiplier badge.
    Engine::Ref<Engine::GameObject> multiplier;
    // Unset: the registered one when the popup wakes; without one no sound plays.
    std::shared_ptr<Audio::ISoundService> soundService;

protected:
    void OnAwake() override;
    void HandlePopupData(const LootPopupData& data) override;
    void ClosePopupRequested() override;

private:
    Engine::Promise<> AnimateReward(const LootPopupData& data);
    std::string fromFormat_;
    std::string multiplierFormat_;
};

}  // namespace Tovu::Covel
