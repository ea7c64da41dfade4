#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Tovu::Analytics::Events {

// One analytics event: a name and text parameters. A value is kept only when it is neither null nor empty;
// storing under a key that is there already replaces its value in place, so the parameters keep the order in
// which their keys were first added. Back ends may add parameters while the event passes through them.
class AnalyticEvent {
public:
    using Entry = std::pair<std::string, std::string>;

    explicit AnalyticEvent(std::string name) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const std::vector<Entry>& EventData() const { return data_; }

    // Stores `value` under `key` unless the value is null or empty.
    void AddData(const std::string& key, const std::optional<std::string>& value);
    // The same for every entry, in order.
    void AddData(const std::vector<Entry>& entries);

    // The value under `key`, or null.
    const std::string* Find(const std::string& key) const;

    // "name=<name>\n" then "key=<key>, value=<value>\n" per parameter.
    std::string ToString() const;

    bool operator==(const AnalyticEvent&) const = default;

private:
    std::string name_;
    std::vector<Entry> data_;
};

}  // namespace Tovu::Analytics::Events
