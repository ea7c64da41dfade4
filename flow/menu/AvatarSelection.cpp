/*
 * Lets a guest step through a list of picture addresses and shows the one at `avatarIndex`.
 * OnEnable loads the list and looks up the player's current picture in it; Next and Prev then move
 * the index, and every change ends in Refresh, which redraws from the list and index.
 * GetSelectedAvatarUrl is what the profile editor reads when saving, so nothing here writes the
 * choice to the player model.
 */
#include "flow/menu/AvatarSelection.h"

#include <algorithm>

#include "core/images/ImageExtensions.h"
#include "core/services/ServiceLocator.h"
#include "server/assets/GameUtils.h"
#include "server/data/GuestAvatarsConfig.h"

namespace Tovu::SideMenu {

void AvatarSelection::Awake() {
    if (!configService) {
        configService = Services::ServiceLocator::TryGetS<Services::IConfigService>();
    }
    // The handlers look the picker up at click time, so a click that arrives once it is gone does
    // nothing.
    const Engine::Ref<AvatarSelection> self(this);
    if (Engine::Button* next = nextButton.Get()) {
        next->onClick.Add([self] {
            if (AvatarSelection* picker = self.Get()) {
                picker->Next();
            }
        });
    }
    if (Engine::Button* prev = prevButton.Get()) {
        prev->onClick.Add([self] {
            if (AvatarSelection* picker = self.Get()) {
                picker->Prev();
            }
        });
    }
}

std::string AvatarSelection::CurrentPicture() const {
    return userModel ? userModel->profileImageUrl->value : std::string();
}

void AvatarSelection::OnEnable() {
    // Cleared first, so a missing service or config value leaves an empty list instead of the
    // previous one.
    guestIconsUrl.clear();
    if (configService) {
        if (const auto avatars = configService->GetValue<User::GuestAvatarsConfig>(
                User::GuestAvatarsConfig::RemoteConfigKey)) {
            guestIconsUrl = avatars->guestAvatarsUrls;
        }
    }
    const auto at = std::find(guestIconsUrl.begin(), guestIconsUrl.end(), CurrentPicture());
    avatarIndex = at == guestIconsUrl.end() ? 0 : static_cast<int>(at - guestIconsUrl.begin());
    Refresh();
}

void AvatarSelection::Refresh() {
    const bool hasChoice = !guestIconsUrl.empty();
    for (Engine::Button* step : {nextButton.Get(), prevButton.Get()}) {
        if (step != nullptr) {
            step->gameObject()->SetActive(hasChoice);
        }
    }
    Engine::Image* picture = profilePic.Get();
    if (picture == nullptr) {
        return;
    }
    picture->gameObject()->SetActive(hasChoice);
    if (hasChoice) {
        Extensions::ImageExtensions::LoadWithoutFade(picture, GetSelectedAvatarUrl());
    }
}

void AvatarSelection::Next() {
    if (guestIconsUrl.empty()) {
        return;
    }
    // With three pictures, index 2 steps to 3 and wraps to 0.
    avatarIndex = Assets::GameUtils::NegativeModulo(avatarIndex + 1, static_cast<int>(guestIconsUrl.size()));
    Refresh();
}

void AvatarSelection::Prev() {
    if (guestIconsUrl.empty()) {
        return;
    }
    // Stepping back from 0 gives -1, which C++'s own % would keep negative; NegativeModulo turns
    // it into 2 for three pictures.
    avatarIndex = Assets::GameUtils::NegativeModulo(avatarIndex - 1, static_cast<int>(guestIconsUrl.size()));
    Refresh();
}

std::string AvatarSelection::GetSelectedAvatarUrl() const {
    // Covers the empty list too, where index 0 is already past the end.
    if (avatarIndex < 0 || static_cast<std::size_t>(avatarIndex) >= guestIconsUrl.size()) {
        return CurrentPicture();
    }
    return guestIconsUrl[static_cast<std::size_t>(avatarIndex)];
}

}  // namespace Tovu::SideMenu
