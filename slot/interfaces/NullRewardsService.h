/*
 * Answers each operation of IRewardsService with a fixed result that ignores its arguments and
 * keeps no state. Lookups give the empty value that the interface uses for "none", and promises
 * are handed out already settled, so waiting code needs no scene or server.
 */
#pragma once

// For tests only: a rewards service that has nothing and does nothing, for fakes that answer a few of its
// operations and leave the rest alone. Claims are refused; animations and highlights finish at once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/base/Exception.h"
#include "slot/interfaces/IRewardsService.h"

namespace Tovu::Rewards {

// A fake that overrides one overload of GetRewardTemplate or HighlightBars hides the other for
// calls through its own type; calls through IRewardsService still find both.
class NullRewardsService : public IRewardsService {
public:
    Engine::Promise<RewardItemList> ClaimRewards(const std::string&) override {
        // The refusal arrives through the promise and is not thrown at the caller.
        return Engine::Promise<RewardItemList>::Rejected(Engine::NotSupportedException("no claims here"));
    }
    std::string GetClaimToken(const std::string&) const override { return {}; }
    std::optional<RewardItemList> GetRewardsForClaimSource(const std::string&) const override {
        return std::nullopt;
    }
    std::vector<std::string> GetAllClaimedTokens(const std::string&) const override { return {}; }
    std::optional<ClaimableRewards> GetBySource(const std::string&) const override { return std::nullopt; }
    // Gives an empty path for any item, so the interface's exception for unsupported types does
    // not occur here.
    std::string GetRewardTemplate(const RewardItem&, bool) const override { return {}; }
    std::string GetRewardTemplate(RewardTemplateType) const override { return {}; }
    std::string GetResourcePathFromType(const std::string&) const override { return {}; }
    void PlayRewardSound(const std::string&) override {}
    Engine::Promise<> AnimateRewardLayer(UI::GenericRewardsView*, bool) override {
        // The views are left untouched: nothing is moved, hidden or destroyed.
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> AnimateRewardView(UI::RewardView*, bool) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> AnimateRewardItem(const std::shared_ptr<RewardItem>&, Engine::Transform*,
                                        bool) override {
        return Engine::Promise<>::Resolved();
    }
    void HighlightBars(UI::GenericRewardsView*) override {}
    void HighlightBars(const RewardItemList&) override {}
    void HideHighlightedBars() override {}
    RewardsTopBar* TopBar() override { return nullptr; }
};

}  // namespace Tovu::Rewards
