/*
 * Keeps an event's parameters in a vector searched from the front, which preserves their order at
 * the cost of a linear lookup.
 */
#include "core/analytics/AnalyticEvent.h"

namespace Tovu::Analytics::Events {

void AnalyticEvent::AddData(const std::string& key, const std::optional<std::string>& value) {
    // Returns before the search, so an empty value never erases an earlier one.
    if (!value || value->empty()) {
        return;
    }
    for (auto& entry : data_) {
        if (entry.first == key) {
            entry.second = *value;
            return;
        }
    }
    data_.emplace_back(key, *value);
}

void AnalyticEvent::AddData(const std::vector<Entry>& entries) {
    for (const auto& [key, value] : entries) {
        AddData(key, value);
    }
}

const std::string* AnalyticEvent::Find(const std::string& key) const {
    for (const auto& entry : data_) {
        if (entry.first == key) {
            // Points into the vector, so a later AddData that appends may leave it dangling.
            return &entry.second;
        }
    }
    return nullptr;
}

std::string AnalyticEvent::ToString() const {
    std::string text = "name=" + name_ + "\n";
    for (const auto& [key, value] : data_) {
        text += "key=" + key + ", value=" + value + "\n";
    }
    return text;
}

}  // namespace Tovu::Analytics::Events
