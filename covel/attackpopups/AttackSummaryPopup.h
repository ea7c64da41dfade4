#pragma once

#include <memory>
#include <string>

#include "core/events/GameEvent.h"
#include "core/popups/PromisePopup.h"
#include "core/views/NumberRunner.h"
#include "covel/attackpopups/AttackSummaryPopupData.h"
#include "engine/base/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Tovu::Covel {

// The popup that ends every attack: the target's name in the title, the gold won with the bet multiplier's
// badge, and the collect and brag buttons. With a multiplier the amount first shows the gold before it and,
// after a short pause, counts up to the gold won; the buttons come up only when the count is done, so the
// player sees the whole reward before leaving. Without a multiplier (1 or less) the gold won and the buttons
// show at once. A failure of the count rejects the popup's promise; closing resolves it.
//
// The title and the badge are texts whose DictionaryTextItem names a format with {0} (the target's name, the
// multiplier); without a table value the text's authored content is the format.
class AttackSummaryPopup : public Core::PromisePopup<AttackSummaryPopupData> {
public:
    static constexpr const char* kAppearSound = "loot_summary_popup_appears";
    // The pause before the count-up and the count's length, in seconds.
    static constexpr float kCountDelay = 1.0f;
    static constexpr float kCountTime = 0.5f;

    // ---- Set by the template builder.
    Engine::Ref<UI::NumberRunner> winAmountText;
    Engine::Ref<Engine::Text> winTitle;
    // Holds the close and brag buttons; hidden until the reward has been counted.
    Engine::Ref<Engine::GameObject> buttonLayout;
    Engine::Ref<Engine::GameObject> bragButton;
    Engine::Ref<Engine::Text> betMultiplierText;
    Engine::Ref<Engine::GameObject> betMultiplier;
    // Raised by the brag button; null: the brag button does nothing.
    std::shared_ptr<Core::Events::GameEvent> bragEvent;

protected:
    void OnAwake() override;
    void HandlePopupData(const AttackSummaryPopupData& data) override;
    void ClosePopupRequested() override;

private:
    // The formats of the title and the badge as authored, kept before the first show overwrites them.
    std::string titleFormat_;
    std::string multiplierFormat_;
    bool formatsTaken_ = false;
    // Counts the shows, so that the timed steps of an earlier show leave a later one alone.
    int showSerial_ = 0;

    void TakeFormats();
    void BragClicked();
};

}  // namespace Tovu::Covel
