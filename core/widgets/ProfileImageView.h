#pragma once

#include <memory>

#include "core/variables/StringVar.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::UI {

// The player's picture: each time it is enabled, the image on its object loads the address in
// profileImageURL, shown at once without a fade (Extensions::ImageExtensions::LoadWithoutFade). A load that
// fails shows nothing new; only a failure of the load itself (no image on the object) reaches the
// unhandled-promise handling.
class ProfileImageView : public Engine::Behaviour {
public:
    std::shared_ptr<Core::StringVar> profileImageURL;

protected:
    void OnEnable() override;
};

}  // namespace Tovu::UI
