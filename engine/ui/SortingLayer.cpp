/*
 * Holds one shared, ordered list of layer names and turns a name into a sort value by its distance
 * from the default layer. The list contains kDefault at all times, and the lookups rely on that
 * when they fall back to it.
 */
#include "engine/ui/SortingLayer.h"

#include <algorithm>
#include <set>

#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {
struct LayerState {
    std::vector<std::string> names{SortingLayer::kDefault};
    std::set<std::string> warned;
};

LayerState& State() {
    static LayerState state;
    return state;
}

int IndexOf(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}
}  // namespace

void SortingLayer::SetLayers(std::vector<std::string> names) {
    std::vector<std::string> clean;
    for (auto& n : names) {
        if (!n.empty() && IndexOf(clean, n) < 0) {
            clean.push_back(std::move(n));
        }
    }
    if (IndexOf(clean, kDefault) < 0) {
        // Placed in front, the default layer keeps value 0 and the given layers sort above it.
        clean.insert(clean.begin(), kDefault);
    }
    auto& s = State();
    s.names = std::move(clean);
    // Names unknown to the new list may be reported again.
    s.warned.clear();
}

const std::vector<std::string>& SortingLayer::layers() {
    return State().names;
}

void SortingLayer::Reset() {
    State() = LayerState{};
}

bool SortingLayer::Exists(const std::string& name) {
    return IndexOf(State().names, name) >= 0;
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
    auto& s = State();
    int index = IndexOf(s.names, name);
    if (index < 0) {
        // The insert succeeds only the first time, so each unknown name is warned about once.
        if (s.warned.insert(name).second) {
            Console::Warning("Unknown sorting layer '" + name + "': it sorts as \"Default\"");
        }
        return 0;
    }
    // With layers A, Default, B the values are -1, 0 and 1.
    return index - IndexOf(s.names, kDefault);
}

std::string SortingLayer::NextLayerName(const std::string& name) {
    auto& s = State();
    int index = IndexOf(s.names, name);
    if (index < 0) {
        index = IndexOf(s.names, kDefault);
    }
    // The last layer has no successor and returns itself.
    if (index + 1 < static_cast<int>(s.names.size())) {
        return s.names[static_cast<std::size_t>(index + 1)];
    }
    return s.names[static_cast<std::size_t>(index)];
}

}  // namespace Tovu::Engine
