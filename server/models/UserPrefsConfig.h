#pragma once

#include <memory>

#include "core/variables/BoolVar.h"
#include "core/variables/IntVar.h"
#include "core/variables/StringVar.h"
#include "engine/base/Object.h"

namespace Tovu::User {

// The player's local preferences, each value under its own stored-settings key. `guestName` is the one
// guest-name asset of the game: the player model is built sharing it.
class UserPrefsConfig : public Engine::Object {
public:
    UserPrefsConfig();

    std::shared_ptr<Core::BoolVar> musicOn = std::make_shared<Core::BoolVar>();
    std::shared_ptr<Core::BoolVar> sfxOn = std::make_shared<Core::BoolVar>();
    std::shared_ptr<Core::BoolVar> hapticsOn = std::make_shared<Core::BoolVar>();
    std::shared_ptr<Core::BoolVar> notificationsOn = std::make_shared<Core::BoolVar>();
    std::shared_ptr<Core::BoolVar> lootAndAttackNotificationsOn = std::make_shared<Core::BoolVar>();
    std::shared_ptr<Core::StringVar> guestName = std::make_shared<Core::StringVar>();
    std::shared_ptr<Core::IntVar> guestIconsIndex = std::make_shared<Core::IntVar>();

    void Save();
    void Load();
    // Keeps the guest avatar index inside a list of `avatarCount` pictures (0 when the list is empty), so a
    // stored index from a longer list never reads past the configured one. Stores a corrected value.
    int ClampGuestIconsIndex(int avatarCount);
};

}  // namespace Tovu::User
