/*
 * Polls value assets for two kinds of label: each Update fetches the value through Require, stops
 * if it equals the last one written, and otherwise remembers it and writes the formatted text.
 */
#include <cstdint>

#include "core/views/CompositeFormat.h"
#include "core/views/LabelString.h"
#include "core/views/LabelValue.h"
#include "engine/base/Exception.h"

namespace Tovu::Core {

namespace {
template <class V>
V& Require(const std::shared_ptr<V>& var, const Engine::Behaviour& owner) {
    if (!var) {
        throw Engine::NullReferenceError("The label on '" + owner.gameObject()->name() +
                                         "' has no value asset");
    }
    return *var;
}
}  // namespace

void LabelString::Awake() {
    if (auto* label = GetComponent<Engine::Text>()) {
        txt = label;
    }
}

void LabelString::Update() {
    const std::string& value = Require(var, *this).value;
    // The empty optional forces the first write, even when the asset holds an empty string.
    if (_lastValue && *_lastValue == value) {
        return;
    }
    _lastValue = value;
    txt->set_text(FormatValue(format, value));
}

void LabelValue::Awake() {
    if (auto* label = GetComponent<Engine::Text>()) {
        txt = label;
    }
}

void LabelValue::Update() {
    const int value = Require(var, *this).value;
    if (value == _lastValue) {
        return;
    }
    _lastValue = value;
    // Widening comes before the addition: 2147483646 with an offset of 5 gives 2147483651, which
    // an int could not hold.
    txt->set_text(FormatValue(format, static_cast<std::int64_t>(value) + offset));
}

}  // namespace Tovu::Core
