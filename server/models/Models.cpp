/*
 * Implements the player and reward models, which wrap server data in a held value and answer
 * questions about it. Time rules compare stored dates with the current time on every call, so
 * answers change without a new reply. Lookups are linear scans of the held lists. The refill and
 * the screen changes alter state first and then tell their listeners, while the preferences gather
 * separately stored values under fixed keys.
 */
#include <algorithm>

#include "core/extensions/GeneralExtensions.h"
#include "engine/data/Iso8601.h"
#include "engine/time/Time.h"
#include "server/models/ClaimableRewardsListModel.h"
#include "server/models/ClaimedRewardsModel.h"
#include "server/models/CovelConfig.h"
#include "server/models/DailyIncomeConfig.h"
#include "server/models/PetProgressModel.h"
#include "server/models/ScreenStateData.h"
#include "server/models/SpinConfig.h"
#include "server/models/UserModel.h"
#include "server/models/UserPrefsConfig.h"

namespace Tovu::User {

namespace GE = Extensions::GeneralExtensions;

bool DailyIncomeConfig::CanCollect() const {
    if (!value) {
        return false;
    }
    const auto left = value->TimeLeft(Engine::Time::UtcNow());
    // An unknown time left gives false, and so does exactly zero: the time must be past.
    return left && *left < std::chrono::system_clock::duration::zero();
}

bool CovelConfig::IsComplete() const {
    return std::all_of(value.buildingsState.begin(), value.buildingsState.end(),
                       [](const Data::BuildingData& b) { return b.IsComplete(); });
}

// The pointer leads into the held list, so it must not be kept across a change of that list.
const Data::BuildingData* CovelConfig::operator[](const std::string& type) const {
    for (const auto& b : value.buildingsState) {
        if (b.type == type) {
            return &b;
        }
    }
    return nullptr;
}

// Adds one refill per call. With 49 of 50 and an amount of 5, the sum 54 is cut to 50 and the next
// fill time is cleared.
void SpinConfig::OnTimerEnded() {
    if (!value.nextFillTime || GE::IsFutureDate(*value.nextFillTime)) {
        return;
    }
    // Counted from the due time rather than from now, so a late call does not shift the schedule.
    std::optional<Engine::UtcTime> next = *value.nextFillTime + std::chrono::seconds(value.fillInterval);
    value.balance += value.nextFillAmount;
    if (value.balance >= value.maxBalance) {
        value.balance = value.maxBalance;
        next.reset();
    }
    value.nextFillTime = next;
    // Comes last so that listeners see the new balance together with its new fill time.
    Notify();
}

bool PetProgressModel::IsSuper() const {
    return IsMax() && GE::IsFutureDate(std::string_view(value.superEndDate));
}

// The empty date is ruled out first, so a pet without an end date is not reported as finished.
bool PetProgressModel::HasSuperModeFinished() const {
    return IsMax() && !value.superEndDate.empty() && !GE::IsFutureDate(std::string_view(value.superEndDate));
}

GE::TimeSpan PetProgressModel::TimeLeft() const {
    const auto date = Engine::Iso8601::Parse(value.superEndDate);
    return date ? GE::TimeFromNow(*date) : GE::TimeSpan::zero();
}

void ScreenStateData::Set(const std::string& newValue) {
    const std::string old = value;
    previousValue = old;
    value = newValue;
    ScreenChangedEvent.Raise(old, value);
}

// Swapping keeps one step of history: a second call returns to the screen left by the first.
void ScreenStateData::GotoPreviousState() {
    std::swap(value, previousValue);
    // Copies keep the event's arguments unchanged if a listener switches the screen.
    const std::string old = previousValue;
    const std::string now = value;
    ScreenChangedEvent.Raise(old, now);
}

UserPrefsConfig::UserPrefsConfig() {
    musicOn->prefsKey = "music_on";
    sfxOn->prefsKey = "sfx_on";
    hapticsOn->prefsKey = "haptics_on";
    notificationsOn->prefsKey = "notifications_on";
    lootAndAttackNotificationsOn->prefsKey = "loot_and_attack_notifications_on";
    // Sharing UserModel's key makes both classes store the guest name in the same entry.
    guestName->prefsKey = UserModel::kGuestNameKey;
    guestIconsIndex->prefsKey = "guest_icons_index";
    for (auto* flag : {musicOn.get(), sfxOn.get(), hapticsOn.get(), notificationsOn.get(),
                       lootAndAttackNotificationsOn.get()}) {
        flag->defaultValue = true;
        // Set along with the default so that the flags read true even before Load.
        flag->value = true;
    }
}

// A new preference needs a key in the constructor and a line in both Save and Load.
void UserPrefsConfig::Save() {
    musicOn->Save();
    sfxOn->Save();
    hapticsOn->Save();
    notificationsOn->Save();
    lootAndAttackNotificationsOn->Save();
    guestName->Save();
    guestIconsIndex->Save();
}

void UserPrefsConfig::Load() {
    musicOn->Load();
    sfxOn->Load();
    hapticsOn->Load();
    notificationsOn->Load();
    lootAndAttackNotificationsOn->Load();
    guestName->Load();
    guestIconsIndex->Load();
}

int UserPrefsConfig::ClampGuestIconsIndex(int avatarCount) {
    // With 4 avatars, 9 becomes 3 and -2 becomes 0. The count is tested first because std::clamp
    // must not get an upper bound of -1.
    const int clamped = avatarCount <= 0 ? 0 : std::clamp(guestIconsIndex->value, 0, avatarCount - 1);
    if (clamped != guestIconsIndex->value) {
        guestIconsIndex->SetAndSave(clamped);
    }
    return clamped;
}

}  // namespace Tovu::User

namespace Tovu::Rewards {

// The entry stays owned by the list; use the pointer only while the list is unchanged.
const ClaimableRewards* ClaimableRewardsListModel::GetBySource(const std::string& source) const {
    for (const auto& entry : value) {
        if (entry.source == source) {
            return &entry;
        }
    }
    return nullptr;
}

std::vector<ClaimableRewards> ClaimableRewardsListModel::GetAllBySource(const std::string& source) const {
    std::vector<ClaimableRewards> out;
    std::copy_if(value.begin(), value.end(), std::back_inserter(out),
                 [&](const ClaimableRewards& e) { return e.source == source; });
    return out;
}

std::vector<ClaimedReward> ClaimedRewardsModel::GetBySource(const std::string& source) const {
    std::vector<ClaimedReward> out;
    std::copy_if(value.begin(), value.end(), std::back_inserter(out),
                 [&](const ClaimedReward& e) { return e.source == source; });
    return out;
}

}  // namespace Tovu::Rewards
