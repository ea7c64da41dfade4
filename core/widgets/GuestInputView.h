#pragma once

#include <memory>

#include "core/variables/StringVar.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/InputField.h"

namespace Tovu::Core::UI {

// Fills the guest name entry with the guest's display name each time it is enabled.
class GuestInputView : public Engine::Behaviour {
public:
    std::shared_ptr<StringVar> displayName;
    Engine::Ref<Engine::InputField> inputField;

protected:
    void OnEnable() override;
};

}  // namespace Tovu::Core::UI
