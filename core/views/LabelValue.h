#pragma once

#include <climits>
#include <memory>
#include <string>

#include "core/variables/IntVar.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::Core {

// A label that polls an int asset every frame and, when the value changed since it last wrote, shows
// `format` applied to value + offset (1 by default: a level 0 shows as 1). The sum is taken without overflow.
// The first value to show must differ from the starting _lastValue, so the largest int is never shown.
class LabelValue : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> txt;
    std::string format = "{0}";
    std::shared_ptr<IntVar> var;
    int offset = 1;
    int _lastValue = INT_MAX;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Tovu::Core
