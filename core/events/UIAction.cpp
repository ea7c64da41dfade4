/*
 * Builds the permitted type names once, on first use, and returns that same list afterwards.
 */
#include "core/events/UIAction.h"

#include "core/events/UIActionType.h"

namespace Tovu::Core::Events {

const StringInList& UIAction::TypeValues() {
    static const StringInList values = StringInList::Of<UIActionType>();
    return values;
}

}  // namespace Tovu::Core::Events
