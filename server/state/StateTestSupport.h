/*
 * Builds a state manager outside a scene, with its models filled in and its stored settings kept
 * in memory, for tests that feed it replies through an API service. The settings store is swapped
 * for the whole program while a WiredState lives, so two must not overlap: the first to go resets
 * the store under the other.
 */
#pragma once

#include <memory>

#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "server/api/ApiService.h"
#include "server/state/StateManager.h"

namespace Tovu::Services::Testing {

class CountingStoriesHistory final : public Covel::IViewedStoriesHistory {
public:
    int loads = 0;
    void Load() override { ++loads; }
};

// A state manager with every model set, subscribed to `api`, over in-memory stored settings.
struct WiredState {
    std::shared_ptr<CountingStoriesHistory> history = std::make_shared<CountingStoriesHistory>();
    std::unique_ptr<StateManager> state = std::make_unique<StateManager>();

    // The store is replaced before the models are made, and Subscribe runs last so that no reply
    // can meet a half-wired manager.
    explicit WiredState(std::shared_ptr<API::ApiService> api) {
        Engine::Prefs::UseStore(std::make_shared<Engine::MemoryPrefsStore>());
        auto& s = *state;
        s.apiService = std::move(api);
        s.userModel = std::make_shared<User::UserModel>();
        s.userModel->guestName->prefsKey = User::UserModel::kGuestNameKey;
        Make(s.storeModel);
        Make(s.specialOffersModel);
        Make(s.covelReportModel);
        Make(s.covelStoryModel);
        s.viewedStoriesModel = history;
        Make(s.userGiftsModel);
        Make(s.leaderboardsModel);
        Make(s.friendRewardsModel);
        s.claimedRewardsModel = std::make_shared<Rewards::ClaimedRewardsModel>();
        s.rewardsModel = std::make_shared<Rewards::RewardsModel>();
        s.claimableRewardsListModel = std::make_shared<Rewards::ClaimableRewardsListModel>();
        Make(s.fbConnectRewardsModel);
        s.nextAttackModel = std::make_shared<User::NextAttackModel>();
        s.nextLootModel = std::make_shared<User::NextLootModel>();
        Make(s.dailyGiftsModel);
        Make(s.albumModel);
        Make(s.packsModel);
        Make(s.tokensModel);
        Make(s.challengesConfigModel);
        Make(s.challengesStateModel);
        Make(s.packagesMapModel);
        s.Subscribe();
    }
    // The API service is shared and may outlive this object, so its events must let go of the
    // manager first.
    ~WiredState() {
        state->Unsubscribe();
        Engine::Prefs::Reset();
    }

    // Takes T from the member's declared type. Models with a named type of their own are made
    // directly above.
    template <class T>
    static void Make(std::shared_ptr<Core::VarType<T>>& model) {
        model = std::make_shared<Core::VarType<T>>();
    }
};

}  // namespace Tovu::Services::Testing
