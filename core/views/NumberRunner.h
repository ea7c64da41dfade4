#pragma once

#include <cstdint>
#include <string>

#include "core/views/IAnimateNumber.h"
#include "engine/async/Promise.h"
#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

// A number text that runs up or down to a new value: a whole-number tween from the shown value to the new
// one over `animationTime` (the default ease), every step written as Value writes it. The text is the value
// with digit groups ("1,234,567"), wrapped by `format` when it has one ("{0}" stands for the number text; a
// format that does not parse shows as it stands).
//
// A new run stops the one still going (killed, not completed: its promise resolves then). Without
// `allowDecrease`, a lower value is shown at once. The tween is guarded by the runner: it dies quietly with
// it, and a runner destroyed mid-run resolves its promise first. Without a text nothing is shown. Main
// thread only.
class NumberRunner : public Engine::Behaviour, public IAnimateNumber {
public:
    float animationTime = 0.5f;
    // Left unset: the text on the same object, taken when the runner wakes.
    Engine::Ref<Engine::Text> uiText;
    std::string format;
    bool allowDecrease = true;
    // The id of this runner's tween: a new GUID text, made when the runner wakes.
    std::string runningId;

    Engine::Promise<> Animate(std::int64_t toValue) override;
    // The same tween without id or promise; the routine ends when it completes.
    Engine::Routine AnimateCoroutine(std::int64_t toValue);

    std::int64_t Value() const override { return _value; }
    void Value(std::int64_t value) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::int64_t _value = 0;
};

}  // namespace Tovu::UI
