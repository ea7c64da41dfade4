#pragma once

#include <memory>

#include "core/variables/StringVar.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::Loading {

// Copies a text value into a text widget every frame while active (the values are written without change
// notices, so the view polls them).
class LoadingMessageView : public Engine::Behaviour {
public:
    std::shared_ptr<Core::StringVar> message;
    Engine::Ref<Engine::Text> uiText;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Tovu::Loading
