#pragma once

#include <string>

#include "core/images/RemoteImageView.h"
#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "server/data/ExternalUserData.h"

namespace Tovu::Covel {

// One player in a target list: picture, name, experience and the button that picks them. The row whose uid
// is "random" (any case) stands for a random target and its button says so.
class TargetAttackRow : public Engine::Behaviour {
public:
    static constexpr const char* kRandomId = "RANDOM";

    // Raised with the row's uid when its button is pressed.
    Engine::Event<const std::string&> TargetSelected;

    // ---- Set by the template builder.
    Engine::Ref<Core::UI::RemoteImageView> profileImage;
    Engine::Ref<Engine::Text> targetName;
    Engine::Ref<Engine::Text> buttonText;
    Engine::Ref<Engine::Text> targetXP;
    Engine::Ref<Engine::Button> actionButton;
    std::string randomText = "RANDOM";
    // The tint of the button's picture.
    Engine::Color randomColor = Engine::Color(1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f);

    // The uid of the player shown.
    std::string id;

    void SetData(const User::ExternalUserData& data);
    bool IsRandom() const;

protected:
    void Awake() override;

private:
    void ActionClicked();
};

}  // namespace Tovu::Covel
