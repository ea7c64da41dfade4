#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/transitions/TransitionData.h"

namespace Tovu::Transitions {

// The two players of a transition: their names, and their profile pictures loaded each time the view is
// enabled. Set it while the view's object is inactive and switch it on when the players should show.
class PlayerVsPlayerView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> playerA;
    Engine::Ref<Engine::Image> playerB;
    Engine::Ref<Engine::Text> playerAName;
    Engine::Ref<Engine::Text> playerBName;
    // The picture addresses kept from Set until the view is enabled.
    std::string playerAUrl;
    std::string playerBUrl;

    // Keeps both picture addresses and writes both names (prepared for right-to-left scripts).
    void Set(const TransitionData& transitionData);

protected:
    // Loads each kept address that is not empty into its image; an empty one leaves the image as it is.
    void OnEnable() override;
};

}  // namespace Tovu::Transitions
