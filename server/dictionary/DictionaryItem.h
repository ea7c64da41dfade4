#pragma once

#include <string>

#include "core/lists/IIdentifiable.h"
#include "engine/data/Json.h"

namespace Tovu::Dictionary {

// One keyed text of a table. `value` may hold numbered placeholders ("{0}", "{1}" ...); `description` is free
// text, which some tables use for data (the colour of an album set).
class DictionaryItem : public Core::IIdentifiable {
public:
    std::string key;
    std::string value;
    std::string description;

    std::string Id() const override { return key; }

    TOVU_JSON_RECORD(DictionaryItem, (key), (value), (description))
};

}  // namespace Tovu::Dictionary
