#pragma once

#include <memory>
#include <string>

namespace Tovu::Core::Extensions {

// Authoring-time import and export of assets as JSON files. Content tools write and read those files; the
// game has no authoring folder, so here every routine does nothing.
class EditorExtensions {
public:
    EditorExtensions() = delete;

    // Writes `object` as JSON to `fileName` in the authoring folder. Does nothing in the game.
    template <class T>
    static void ExportToJson(const T& /*object*/, bool /*useJsonConvert*/,
                             const std::string& /*fileName*/ = {}) {}

    // Reads an asset of type T from its JSON file in the authoring folder. Nothing (null) in the game.
    template <class T>
    static std::shared_ptr<T> LoadFromJsonFile() {
        return nullptr;
    }
    // Fills `asset` from its JSON file in the authoring folder. False in the game; the asset is unchanged.
    template <class T>
    static bool LoadFromJsonFile(T& /*asset*/) {
        return false;
    }
};

}  // namespace Tovu::Core::Extensions
