#pragma once

#include <string>
#include <vector>

namespace Tovu::Engine {

// The project's sorting layers, bottom to top. Canvases (and anything else that sorts by layer) name their
// layer; the layer's value is its place in this order counted from "Default", which is 0, so a layer listed
// before "Default" has a negative value. The list is project data, set at start; "Default" is always in it.
// An unknown name sorts as "Default", with one warning per name. Main thread only.
class SortingLayer {
public:
    static constexpr const char* kDefault = "Default";

    // Replaces the order. "Default" is put first when the list lacks it; empty and repeated names are
    // dropped (a repeat keeps its first place).
    static void SetLayers(std::vector<std::string> names);
    static const std::vector<std::string>& layers();
    // Back to the single layer "Default".
    static void Reset();

    static bool Exists(const std::string& name);
    // The sorting value of the layer; 0 with a warning for an unknown name.
    static int GetLayerValueFromName(const std::string& name);
    // The layer just above `name` in the order, or `name` itself when it is the top one (an unknown name
    // counts as "Default").
    static std::string NextLayerName(const std::string& name);
};

}  // namespace Tovu::Engine
