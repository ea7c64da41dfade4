/*
 * Shows a card pack by choosing its icon sprite from the pack type, after the base view has taken
 * the item; an item or type it cannot show is logged and leaves the icon unchanged.
 */
#include "slot/rewardviews/PackRewardView.h"

#include "core/logger/TovuLogger.h"
#include "server/records/collectibles/PackRewardItem.h"
#include "server/records/collectibles/PackType.h"

namespace Tovu::UI {

using Core::Logger::TovuLogger;

void PackRewardView::Set(const std::shared_ptr<Rewards::RewardItem>& item) {
    RewardView::Set(item);
    // A null item also gives null here, so it ends in the same error branch.
    const auto* pack = dynamic_cast<const Collectibles::PackRewardItem*>(item.get());
    if (pack == nullptr) {
        TovuLogger::Error(kNotAPack);
        return;
    }
    SetPackGraphics(pack->packType);
}

void PackRewardView::SetPackGraphics(const std::string& packType) {
    std::shared_ptr<Engine::Sprite> sprite;
    if (packType == Collectibles::PackType::Large) {
        sprite = sprPlatinum;
    } else if (packType == Collectibles::PackType::Medium) {
        sprite = sprGold;
    } else if (packType == Collectibles::PackType::Small) {
        sprite = sprSilver;
    } else {
        TovuLogger::Error(kUnsupportedPackType + packType);
        return;
    }
    // Without an icon image the choice has no effect.
    if (Engine::Image* image = icon.Get()) {
        image->set_sprite(std::move(sprite));
    }
}

}  // namespace Tovu::UI
