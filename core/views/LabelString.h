#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/variables/StringVar.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::Core {

// A label that polls a text asset every frame and rewrites itself only when the value changed since it last
// wrote (one comparison per unchanged frame). The label is the one on the same object, taken when the
// component wakes (one set by the builder stays when the object has none).
class LabelString : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> txt;
    std::string format = "{0}";
    std::shared_ptr<StringVar> var;
    // The value last shown; none before the first write.
    std::optional<std::string> _lastValue;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Tovu::Core
