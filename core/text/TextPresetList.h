#pragma once

#include <memory>

#include "core/lists/ScriptableList.h"
#include "core/text/TextPreset.h"

namespace Tovu::Core {

// The game's label styles, looked up by id.
//
// Resource file: {"$type": "TextPresetList", "items": [{"id": "NameLocked", ...}, ...]}
class TextPresetList : public ScriptableList<std::shared_ptr<TextPreset>> {};

}  // namespace Tovu::Core
