/*
 * Fills one row of a target list from a player's data, skipping parts the template left unset, and
 * turns a press of its button into TargetSelected with the stored uid.
 */
#include "covel/attackpopups/TargetAttackRow.h"

#include <algorithm>
#include <cctype>

#include "engine/ui/Image.h"

namespace Tovu::Covel {

void TargetAttackRow::Awake() {
    if (Engine::Button* button = actionButton.Get()) {
        button->onClick.Add(this, &TargetAttackRow::ActionClicked);
    }
}

bool TargetAttackRow::IsRandom() const {
    std::string upper = id;
    // std::toupper is undefined for most negative values, so each character goes through unsigned
    // char first.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper == kRandomId;
}

void TargetAttackRow::SetData(const User::ExternalUserData& data) {
    // Stored first, because IsRandom below reads the stored id and not the data.
    id = data.Id();
    if (Engine::Text* name = targetName.Get()) {
        name->set_text(data.displayName);
    }
    if (Engine::Text* xp = targetXP.Get()) {
        xp->set_text(std::to_string(data.experience));
    }
    if (IsRandom()) {
        if (Engine::Text* label = buttonText.Get()) {
            label->set_text(randomText);
        }
    }
    if (Engine::Button* button = actionButton.Get()) {
        if (auto* picture = button->GetComponentInChildren<Engine::Image>(true)) {
            picture->set_color(randomColor);
        }
    }
    if (Core::UI::RemoteImageView* picture = profileImage.Get()) {
        picture->Load(data.profileImageUrl);
    }
}

void TargetAttackRow::ActionClicked() {
    TargetSelected.Raise(id);
}

}  // namespace Tovu::Covel
