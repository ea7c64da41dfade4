/*
 * Builds the player model and derives answers from its observable values: upgradable buildings,
 * the auto-spin unlock and income without one covel. The derived methods read the values as they
 * stand, so the state must be filled in before they are called. NotifyAll then announces the
 * player values together.
 */
#include "server/models/UserModel.h"

#include <charconv>

#include "core/services/ServiceLocator.h"
#include "server/config/IConfigService.h"
#include "server/data/AutoSpinConfigData.h"

namespace Tovu::User {

UserModel::UserModel() : UserModel(nullptr) {}

UserModel::UserModel(std::shared_ptr<Core::StringVar> sharedGuestName)
    : guestName(std::move(sharedGuestName)) {
    // Only a name made here gets the key; a shared one keeps the key it came with.
    if (!guestName) {
        guestName = std::make_shared<Core::StringVar>();
        guestName->prefsKey = kGuestNameKey;
    }
}

int UserModel::UpgradableBuildingsCount() const {
    int count = 0;
    for (const auto& building : covelConfig->value.buildingsState) {
        // Each building is checked against the full gold, not what is left after the others: 100
        // gold and two buildings costing 80 count as 2.
        if (gold->value >= building.BuildCost() && building.progress < building.maxProgress) {
            ++count;
        }
    }
    return count;
}

void UserModel::RefreshAutoSpinUnlockedFlag(int activeCovelIndex) {
    std::optional<Data::AutoSpinConfigData> config;
    if (const auto configService = Services::ServiceLocator::GetS<Services::IConfigService>()) {
        config = configService->GetValue<Data::AutoSpinConfigData>("auto_spin_config");
    }
    bool unlocked = false;
    if (config) {
        const std::string& id = ActiveCovelId();
        int covel = 0;
        const auto [ptr, ec] = std::from_chars(id.data(), id.data() + id.size(), covel);
        // The whole id must parse: "3a" yields 3 but stops before the "a", so it stays locked.
        unlocked = !id.empty() && ec == std::errc() && ptr == id.data() + id.size() &&
                   covel >= config->unlockedAtCovel;
    } else {
        unlocked = activeCovelIndex > 0;
    }
    autoSpinUnlocked->SetValue(unlocked);
}

int UserModel::GetDailyIncomeWithoutCovel(int covelIndex) const {
    const auto& income = dailyIncome->value;
    if (!income) {
        return 0;
    }
    const float covelIncome = static_cast<float>((*mapConfig)[covelIndex].income);
    // The cast drops the fraction: income 1000, multiplier 1.5 and covel income 201 give 698.5,
    // returned as 698.
    return static_cast<int>(static_cast<float>(income->income) - income->multiplier * covelIncome);
}

void UserModel::NotifyAll() {
    gold->Notify();
    xp->Notify();
    shieldModel->Notify();
    displayName->Notify();
    profileImageUrl->Notify();
    spinConfig->Notify();
    mapConfig->Notify();
    dailyIncome->Notify();
    covelConfig->Notify();
    betMaxStep->Notify();
    userStateConfig->Notify();
    attackerProgressModel->Notify();
    looterProgressModel->Notify();
    defenderProgressModel->Notify();
}

}  // namespace Tovu::User
