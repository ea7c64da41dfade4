#pragma once

#include <memory>
#include <string>

#include "engine/ui/Sprite.h"
#include "slot/rewardviews/RewardView.h"

namespace Tovu::UI {

// The view of one card pack inside a multi-pack view: its icon shows the pack's picture by pack type
// ("large" platinum, "medium" gold, "small" silver). The layout of a row does not move it.
class PackRewardView : public RewardView {
public:
    static constexpr const char* kNotAPack = "None pack item was sent to PackRewardView";
    static constexpr const char* kUnsupportedPackType = "Unsupported pack type ";

    std::shared_ptr<Engine::Sprite> sprSilver;
    std::shared_ptr<Engine::Sprite> sprGold;
    std::shared_ptr<Engine::Sprite> sprPlatinum;

    // Stores the type and the item; an item that is not a card pack is logged and shows nothing more.
    void Set(const std::shared_ptr<Rewards::RewardItem>& item) override;
    void OnLayoutTypeChange() override {}

    // The icon shows the picture of the pack type; another pack type is logged and leaves the icon.
    void SetPackGraphics(const std::string& packType);
};

}  // namespace Tovu::UI
