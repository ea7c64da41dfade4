/*
 * Shows card packs as one view per unit, in the one of three slot sets that fits the total. Set
 * first cleans all slots, then sums the quantities, picks the set, finds the service and walks the
 * items with one slot index running across them. Because the cleaning comes first, an early return
 * for a bad total or a missing service leaves the view empty.
 */
#include "slot/rewardviews/DynamicPacksView.h"

#include <exception>
#include <string>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "server/data/RewardTypes.h"
#include "server/records/collectibles/PackRewardItem.h"

namespace Tovu::UI {

using Core::Logger::TovuLogger;

namespace {

void Empty(Engine::Transform& slot) {
    // Going from the last index down stays valid even if a child leaves the list on the way.
    for (int i = slot.childCount() - 1; i >= 0; --i) {
        Engine::GameObject* child = slot.GetChild(i)->gameObject();
        // Out of sight (and out of layout) at once; gone at the end of the frame.
        child->SetActive(false);
        Engine::Destroy(child);
    }
}

}  // namespace

const std::vector<Engine::Ref<Engine::Transform>>* DynamicPacksView::SlotsFor(std::int64_t total) const {
    switch (total) {
        case 1:
            return &onePackView;
        case 2:
            return &twoPackView;
        case 3:
            return &threePackView;
        default:
            return nullptr;
    }
}

void DynamicPacksView::Clean() {
    for (const auto* set : {&onePackView, &twoPackView, &threePackView}) {
        for (const Engine::Ref<Engine::Transform>& slot : *set) {
            if (Engine::Transform* holder = slot.Get()) {
                Empty(*holder);
                holder->gameObject()->SetActive(false);
            }
        }
    }
}

void DynamicPacksView::Set(const std::vector<std::shared_ptr<Rewards::RewardItem>>& packItems) {
    Clean();
    SetRewardType(Rewards::RewardTypes::CardPack);
    std::int64_t total = 0;
    // The total counts units, not items: quantities 1 and 2 give 3 and select threePackView. A
    // null item adds nothing.
    for (const auto& item : packItems) {
        if (item != nullptr) {
            total += item->baseQuantity;
        }
    }
    const std::vector<Engine::Ref<Engine::Transform>>* slots = SlotsFor(total);
    if (slots == nullptr) {
        TovuLogger::Error(kTooManyPacks);
        return;
    }
    if (rewardsService == nullptr) {
        try {
            // The service found is kept in the member, so later calls skip the lookup.
            rewardsService = Services::ServiceLocator::Require<Rewards::IRewardsService>("rewards service");
        } catch (...) {
            TovuLogger::Error(std::current_exception(), "The multi-pack view cannot show its packs");
            return;
        }
    }
    // Shared by all items, so with one small and two large packs small takes slot 0 and large
    // takes slots 1 and 2.
    std::size_t next = 0;
    for (const auto& item : packItems) {
        if (item == nullptr) {
            continue;
        }
        std::string path;
        try {
            path = rewardsService->GetRewardTemplate(*item, false);
        } catch (...) {
            TovuLogger::Warn("A card pack without a view is left out of the multi-pack view",
                             std::current_exception());
            // The units of a skipped pack are already in the total but use no slot. An unknown
            // pack plus a medium one selects twoPackView, puts medium in its first slot and leaves
            // the second inactive.
            continue;
        }
        if (path.empty()) {
            const auto* pack = dynamic_cast<const Collectibles::PackRewardItem*>(item.get());
            TovuLogger::Error("No view template for the card pack of type " +
                              (pack ? pack->packType : item->type));
            continue;
        }
        for (std::int64_t unit = 0; unit < item->baseQuantity; ++unit) {
            // The set was chosen by the total, but its vector is filled from outside and may hold
            // fewer slots than that.
            if (next >= slots->size()) {
                TovuLogger::Error(kOutOfSlots);
                return;
            }
            Engine::Transform* slot = (*slots)[next++].Get();
            if (slot == nullptr) {
                continue;
            }
            // Clean switched the slot off; it goes on first so that the new view is made under an
            // active slot.
            slot->gameObject()->SetActive(true);
            Engine::GameObject* made = Engine::TemplateRegistry::Shared().Instantiate(path, slot);
            if (auto* view = made != nullptr ? made->GetComponent<RewardView>() : nullptr) {
                view->Set(item);
            }
        }
    }
}

void DynamicPacksView::DebugSet() {
    std::vector<std::shared_ptr<Rewards::RewardItem>> packs;
    if (debugRewards != nullptr) {
        for (const auto& item : debugRewards->list) {
            if (item != nullptr && item->type == Rewards::RewardTypes::CardPack) {
                packs.push_back(item);
            }
        }
    }
    // Without debug packs the list is empty, so Set cleans the view and logs a total of 0 as
    // unsupported.
    Set(packs);
}

void DynamicPacksView::OnLayoutTypeChange() {
    Engine::RectTransform* holder = root.Get();
    if (holder == nullptr || layoutType == RewardLayoutType::None) {
        return;
    }
    // Starts from the current position so that x is kept and only the height changes.
    Engine::Vec2 at = holder->anchoredPosition();
    at.y = layoutType == RewardLayoutType::Vertical ? yOffsetVertical : yOffsetHorizontal;
    holder->set_anchoredPosition(at);
}

}  // namespace Tovu::UI
