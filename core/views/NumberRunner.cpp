/*
 * Moves a displayed number to a new value by tween, with the setter Value as the one place that
 * changes _value and the text. Animate kills the run under runningId, then either jumps or starts
 * a tween whose callbacks settle the returned promise.
 */
#include "core/views/NumberRunner.h"

#include "core/views/CompositeFormat.h"
#include "engine/device/Culture.h"
#include "engine/device/Guid.h"
#include "engine/tween/TweenWaits.h"
#include "engine/tween/Tweens.h"

namespace Tovu::UI {

void NumberRunner::Awake() {
    if (!uiText) {
        uiText = GetComponent<Engine::Text>();
    }
    runningId = Engine::Guid::NewGuid().ToString();
}

void NumberRunner::OnDestroy() {
    // The tween dies quietly with its target; killing it first lets a pending promise resolve.
    if (!runningId.empty()) {
        Engine::Tweens::Kill(runningId);
    }
}

void NumberRunner::Value(std::int64_t value) {
    // Stored before the text check, so a runner without a text still advances and later runs start
    // from the right number.
    _value = value;
    Engine::Text* text = uiText.Get();
    if (text == nullptr) {
        return;
    }
    std::string number = Engine::Culture::Current().FormatN0(value);
    // The number goes in as text, so a number format inside the item has no effect: 1234567 with
    // "{0:F1}" still gives "1,234,567".
    text->set_text(format.empty() ? std::move(number)
                                  : Core::TryFormatComposite(format, {Core::FormatArgument::Of(number)}));
}

Engine::Promise<> NumberRunner::Animate(std::int64_t toValue) {
    if (!runningId.empty()) {
        // Killing leaves _value where the last step put it, and the next tween starts from there.
        Engine::Tweens::Kill(runningId);
    }
    // Tested after the kill; otherwise a run still going would overwrite the lower value on its
    // next step.
    if (toValue < _value && !allowDecrease) {
        Value(toValue);
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> done;
    Engine::Tweens::FromTo<std::int64_t>([this] { return _value; }, [this](std::int64_t v) { Value(v); },
                                         _value, toValue, animationTime)
        .SetTarget(this)
        .SetId(runningId)
        .OnComplete([this, toValue, done] {
            // The exact end value is written before the promise resolves, so code waiting on it
            // finds the final number.
            Value(toValue);
            if (done.IsPending()) {
                done.Resolve();
            }
        })
        .OnKill([done] {
            // Completion and kill share one promise, and the pending check keeps it from being
            // resolved twice.
            if (done.IsPending()) {
                done.Resolve();
            }
        });
    return done;
}

Engine::Routine NumberRunner::AnimateCoroutine(std::int64_t toValue) {
    Engine::Tween tween =
        Engine::Tweens::FromTo<std::int64_t>([this] { return _value; }, [this](std::int64_t v) { Value(v); },
                                             _value, toValue, animationTime)
            .SetTarget(this);
    co_await Engine::WaitForCompletion(tween);
}

}  // namespace Tovu::UI
