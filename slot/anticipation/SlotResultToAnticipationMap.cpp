/*
 * Turns the percentages table into JSON text and back, and looks up the shares of one class.
 * SetFromJson parses the text into a separate table through ParseTable and moves it into the
 * member as its last step, so a throw on the way leaves the current table as it was. ToJsonText
 * writes names that ParseTable reads back.
 */
#include "slot/anticipation/SlotResultToAnticipationMap.h"

#include <optional>
#include <string>

#include "engine/data/Json.h"

namespace Tovu::Slot::Anticipation {

// The pointer leads into the map itself, so don't hold it across a SetFromJson that returns true:
// the entries it points to are replaced.
const std::vector<std::int32_t>* SlotResultToAnticipationMap::Get(AnticipationSlotResultType type) const {
    const auto it = slotResultToAnticipationMap.find(type);
    return it == slotResultToAnticipationMap.end() ? nullptr : &it->second;
}

SlotResultToAnticipationMap::Table SlotResultToAnticipationMap::ParseTable(const Engine::JsonValue& json) {
    Table table;
    if (json.is_null()) {
        return table;
    }
    if (!json.is_object()) {
        throw Engine::JsonParseError(
            "", "expected an object of percentage arrays, got " + Engine::Detail::DescribeJsonType(json));
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::optional<AnticipationSlotResultType> type = ParseAnticipationSlotResultType(it.key());
        if (!type) {
            // The key is outside text: it is not repeated in the message.
            throw Engine::JsonParseError("", "a member name is not a suspense class");
        }
        // Errors name the class by its enumeration name, not by the key as written, so a bad
        // second share under the key "3" is reported at "SmallWin[1]".
        const std::string path(AnticipationSlotResultTypeName(*type));
        if (it.value().is_null()) {
            continue;
        }
        const Engine::JsonValue& shares = it.value();
        if (!shares.is_array()) {
            throw Engine::JsonParseError(
                path, "expected an array of percentages, got " + Engine::Detail::DescribeJsonType(shares));
        }
        std::vector<std::int32_t> read;
        read.reserve(shares.size());
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const std::string at = path + "[" + std::to_string(i) + "]";
            // A null share is refused rather than left out: leaving it out would move every later share onto
            // the style before it.
            if (shares[i].is_null()) {
                throw Engine::JsonParseError(at, "expected a whole number, got null");
            }
            try {
                read.push_back(Engine::FromJson<std::int32_t>(shares[i]));
            } catch (const Engine::JsonParseError& e) {
                throw Engine::JsonParseError(at, e.problem());
            }
        }
        // Two keys can name one class, such as "SmallWin" and "3"; the one iterated later
        // overwrites the earlier array.
        table.insert_or_assign(*type, std::move(read));
    }
    return table;
}

bool SlotResultToAnticipationMap::SetFromJson(std::string_view json) {
    Table table = ParseTable(Engine::ParseJsonText(json));
    // Also reached when every class is null: {"Win": null} parses to an empty table and changes
    // nothing.
    if (table.empty()) {
        return false;
    }
    slotResultToAnticipationMap = std::move(table);
    return true;
}

std::string SlotResultToAnticipationMap::ToJsonText() const {
    // Starting from an object makes an empty table come out as {} rather than null.
    Engine::JsonValue out = Engine::JsonValue::object();
    for (const auto& [type, shares] : slotResultToAnticipationMap) {
        out[std::string(AnticipationSlotResultTypeName(type))] = shares;
    }
    return Engine::DumpJsonText(out);
}

}  // namespace Tovu::Slot::Anticipation
