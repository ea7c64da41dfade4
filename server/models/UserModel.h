#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/variables/BoolVar.h"
#include "core/variables/IntVar.h"
#include "core/variables/LongVar.h"
#include "core/variables/StringVar.h"
#include "engine/base/Object.h"
#include "server/models/CovelConfig.h"
#include "server/models/CovelsMapConfig.h"
#include "server/models/DailyIncomeConfig.h"
#include "server/models/FriendsData.h"
#include "server/models/PetProgressModel.h"
#include "server/models/ShieldModel.h"
#include "server/models/SpinConfig.h"
#include "server/models/UserStateConfig.h"

namespace Tovu::User {

// The player's state as observable values, shared by reference between the state manager (the one writer
// of server state), the services and the views. Every value exists from construction.
class UserModel : public Engine::Object {
public:
    // The stored-settings key of the guest name. The player model and the preferences hold the one same
    // asset (see UserPrefsConfig), so a name written by one is the name read by the other.
    static constexpr const char* kGuestNameKey = "guest_name";

    UserModel();
    // Shares `sharedGuestName` (normally UserPrefsConfig::guestName) instead of making its own.
    explicit UserModel(std::shared_ptr<Core::StringVar> sharedGuestName);

    std::shared_ptr<Core::LongVar> gold = std::make_shared<Core::LongVar>();
    std::shared_ptr<Core::LongVar> xp = std::make_shared<Core::LongVar>();
    std::shared_ptr<ShieldModel> shieldModel = std::make_shared<ShieldModel>();
    std::shared_ptr<SpinConfig> spinConfig = std::make_shared<SpinConfig>();
    std::shared_ptr<PetProgressModel> attackerProgressModel = std::make_shared<PetProgressModel>();
    std::shared_ptr<PetProgressModel> looterProgressModel = std::make_shared<PetProgressModel>();
    std::shared_ptr<PetProgressModel> defenderProgressModel = std::make_shared<PetProgressModel>();
    std::shared_ptr<Core::StringVar> displayName = std::make_shared<Core::StringVar>();
    std::shared_ptr<Core::StringVar> guestName;
    std::shared_ptr<Core::StringVar> profileImageUrl = std::make_shared<Core::StringVar>();
    std::shared_ptr<CovelsMapConfig> mapConfig = std::make_shared<CovelsMapConfig>();
    std::shared_ptr<DailyIncomeConfig> dailyIncome = std::make_shared<DailyIncomeConfig>();
    std::shared_ptr<CovelConfig> covelConfig = std::make_shared<CovelConfig>();
    bool hasFinishedAllCovels = false;
    std::shared_ptr<Core::IntVar> betMaxStep = std::make_shared<Core::IntVar>();
    std::shared_ptr<Core::BoolVar> autoSpinUnlocked = std::make_shared<Core::BoolVar>();
    std::shared_ptr<FriendsData> friendsData = std::make_shared<FriendsData>();
    std::shared_ptr<UserStateConfig> userStateConfig = std::make_shared<UserStateConfig>();

    bool IsDataValid() const { return true; }
    bool HasEnoughCash(std::int64_t cost) const { return gold->value >= cost; }
    // Buildings of the current covel that the gold pays for and that are not at their maximum.
    int UpgradableBuildingsCount() const;
    // From the remote object "auto_spin_config" when present (current covel id >= unlockedAtCovel), else
    // the covel service's active position > 0; stored without notifying. A covel id that is not a decimal
    // number counts as locked. The caller hands in the covel service's active position (-1 when unknown):
    // the player model sits below the covel feature and does not look it up.
    void RefreshAutoSpinUnlockedFlag(int activeCovelIndex);
    const std::string& ActiveCovelId() const { return covelConfig->value.id; }
    int GetDailyIncomeWithoutCovel(int covelIndex) const;
    const std::string& GetUserName() const { return displayName->value; }
    // Notifies the 14 player values (not the guest name, the auto-spin flag or the friends).
    void NotifyAll();
};

}  // namespace Tovu::User
