/*
 * Fills the list by calling the given function once at construction, looks values up by a linear
 * search, and reports a type without constants as a console error.
 */
#include "core/lists/StringInList.h"

#include <algorithm>

#include "engine/device/Console.h"

namespace Tovu::Core {

StringInList::StringInList(GetStringList method) {
    if (method != nullptr) {
        list_ = method();
    }
}

bool StringInList::Contains(std::string_view value) const {
    return std::find(list_.begin(), list_.end(), value) != list_.end();
}

void StringInList::ReportNoConstants(const std::string& typeName) {
    Engine::Console::Error("StringInList: can't find any const fields for type " + typeName);
}

}  // namespace Tovu::Core
