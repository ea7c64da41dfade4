#pragma once

#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace Tovu::Covel {

// The portrait of the player who damaged a building.
class AttackerView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> profilePic;
    // Its alpha shows (1) or hides (0) the portrait.
    Engine::Ref<Engine::CanvasGroup> cg;

    // Hides the portrait, loads the picture into it without a fade, and shows it again when the load ends,
    // whether it succeeded or not. The promise resolves then.
    Engine::Promise<> Load(const std::string& url);
};

}  // namespace Tovu::Covel
