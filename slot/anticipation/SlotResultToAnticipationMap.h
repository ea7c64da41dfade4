#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/data/Json.h"
#include "slot/anticipation/AnticipationSlotResultType.h"

namespace Tovu::Slot::Anticipation {

// The percentages table: for each suspense class, whole-number shares indexed by AnticipationType value
// (entry 0 is the share of Slow, entry 1 of Slower, ...). The asset holds the built-in table; remote
// configuration may replace it. Its JSON form, in the asset and in remote configuration alike, is an object
// from class names to arrays:
//
//   {"Win": [20, 20, 10, 50, 0, 0], "Nothing": [0, 0, 0, 100, 0, 0], ...}
class SlotResultToAnticipationMap : public Engine::Object {
public:
    static constexpr const char* kTypeName = "SlotResultToAnticipationMap";

    using Table = std::map<AnticipationSlotResultType, std::vector<std::int32_t>>;

    Table slotResultToAnticipationMap;

    // The array of the class; null when the table has no entry for it.
    const std::vector<std::int32_t>* Get(AnticipationSlotResultType type) const;

    // Reads a table from its JSON form and, when it has at least one entry, makes it the whole table (classes
    // it lacks have no entry afterwards). Returns whether the table was replaced: JSON null or an object
    // without members keeps the table. Throws JsonParseError, keeping the table, for text that is not JSON,
    // a value that is not an object, an unknown class name, or a value that is not an array of 32-bit whole
    // numbers. A class whose value is null is left out.
    bool SetFromJson(std::string_view json);

    // The table's JSON form (class names in enumeration order).
    std::string ToJsonText() const;

    // Authoring tools of the table's file: in the game the first does nothing and the second keeps the table.
    void ExportToJsonFile() const {}
    void LoadFromJsonFile() {}

    // A table read from its JSON form (see SetFromJson), whatever its size. Throws JsonParseError.
    static Table ParseTable(const Engine::JsonValue& json);
};

}  // namespace Tovu::Slot::Anticipation
