#pragma once

// Shared pieces of the store services' tests (included only by *_test.cpp files): a billing manager that
// records the package maps it is given, and a search of logged lines.

#include <map>
#include <string>
#include <vector>

#include "engine/async/Promise.h"
#include "server/data/ClaimedReward.h"
#include "server/data/RewardItem.h"
#include "store/interfaces/IBillingManager.h"

namespace Tovu::Store::Testing {

inline bool AnyContains(const std::vector<std::string>& texts, const std::string& part) {
    for (const auto& t : texts) {
        if (t.find(part) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Records the package maps it is given; initialised on demand.
class RecordingBilling final : public Services::IBillingManager {
public:
    std::vector<std::map<std::string, std::string>> inits;
    bool initialized = false;
    Engine::Promise<> Init(const std::map<std::string, std::string>& packages) override {
        inits.push_back(packages);
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<std::vector<Rewards::ClaimedReward>> BuyItem(const std::string&) override {
        return Engine::Promise<std::vector<Rewards::ClaimedReward>>::Resolved({});
    }
    Engine::Promise<Rewards::RewardItemList> BuyIGCItem(const std::string&) override {
        return Engine::Promise<Rewards::RewardItemList>::Resolved({});
    }
    bool IsInitialized() const override { return initialized; }
};

}  // namespace Tovu::Store::Testing
