#pragma once

#include <memory>
#include <string>

#include "core/variables/VarType.h"
#include "core/views/CompositeFormat.h"
#include "engine/base/Exception.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::Core::UI {

// A label that shows an observable value asset. It subscribes when it wakes and unsubscribes when it is
// destroyed, so a disabled view keeps writing its label on each notification; each enable writes the current
// value once more. The text is `format` applied to the value (composite formatting, "{0}" for the value, see
// CompositeFormat.h), or the value's own text when `format` is empty. A format that does not parse shows as
// it stands. A view without its value asset or its label is a scene error (NullReferenceError, reported by
// the engine's guard).
template <class T, class Value>
class DataTextView : public Engine::Behaviour {
public:
    using Arg = typename T::Arg;

    std::shared_ptr<T> data;
    // Left unset: the label on the same object, taken when the view wakes.
    Engine::Ref<Engine::Text> uiText;
    std::string format;

    virtual void OnDataRefresh(Arg obj) {
        uiText->set_text(format.empty() ? Core::Detail::ValueText(Value(obj))
                                        : FormatValue(format, Value(obj)));
    }

protected:
    void Awake() override {
        if (!uiText) {
            uiText = GetComponent<Engine::Text>();
        }
        subscriptions_.Add(Data().Updated, this, &DataTextView::OnDataRefresh);
    }
    void OnEnable() override { OnDataRefresh(Data().value); }
    void OnDestroy() override { subscriptions_.Clear(); }

private:
    T& Data() const {
        if (!data) {
            throw Engine::NullReferenceError("The view on '" + gameObject()->name() + "' has no value asset");
        }
        return *data;
    }

    // The value asset's notifications, from waking until destroyed.
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Core::UI
