#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Text.h"
#include "server/dictionary/DictionaryConfig.h"

namespace Tovu::Dictionary {

// Fills a text from a text table by context id and key. Each time it is enabled it writes the table's value,
// unless the text is filled by code (isDynamic) or the value has a "{0}" placeholder for code to fill.
class DictionaryTextItem : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Text> uiText;
    std::shared_ptr<DictionaryConfig> config;
    bool isDynamic = false;
    std::string key;
    std::string contextId;

    // The table's value for contextId and key; nothing when either is missing (or there is no table).
    std::optional<std::string> Value() const;

    // Authoring tools. ApplyTextKey writes the value (or logs that there is none);
    // SetContextAndKeyFromText finds the first item whose value matches the current text (compared in their
    // PascalCase forms) and takes its context id and key.
    void ApplyTextKey();
    void SetContextAndKeyFromText();
    // Without a text set, takes the text component of the same object.
    void OnValidate();

protected:
    void OnEnable() override;
};

}  // namespace Tovu::Dictionary
