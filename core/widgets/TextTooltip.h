#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/views/CompositeFormat.h"
#include "core/widgets/InfoBubble.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"

namespace Tovu::UI {

// A bubble with a text filled in from the values it is shown with.
class TextTooltip : public Engine::Behaviour {
public:
    // Writes a label from the text-table entry it carries and the values. The text tables live on a floor
    // above this one, so the builder of a tooltip whose label carries a table entry sets this.
    using DictionaryFormatter =
        std::function<void(Engine::Text& label, const std::vector<Core::FormatArgument>& values)>;

    Engine::Ref<Engine::Text> uiText;
    Engine::Ref<InfoBubble> infoBubble;
    // Composite format of the label when it carries no table entry ("{0}" is the first value).
    std::string format = "{0}";
    DictionaryFormatter formatDictionaryText;

    // Writes the label (through formatDictionaryText when set, else `format` with the values; a format that
    // does not parse shows as it stands; without a label, nothing is written) and shows the bubble: its
    // promise.
    Engine::Promise<> Show(const std::vector<Core::FormatArgument>& values = {});
    void Hide(float delay);
};

}  // namespace Tovu::UI
