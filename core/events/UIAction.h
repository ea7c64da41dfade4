#pragma once

#include <string>

#include "core/lists/StringInList.h"
#include "engine/data/Json.h"

namespace Tovu::Core::Events {

// The action a button, swipe area or menu row carries; the user-interface action channel delivers it and the
// flow manager dispatches on `type`, one of the UIActionType names.
struct UIAction {
    std::string type;

    // The values `type` may hold: the UIActionType names.
    static const StringInList& TypeValues();

    bool operator==(const UIAction&) const = default;

    TOVU_JSON_RECORD(UIAction, (type))
};

}  // namespace Tovu::Core::Events
