#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "server/dictionary/DictionaryConfig.h"

namespace Tovu::Loading {

// The rotating texts of the loading screen. Until Init runs they are three built-in lines; Init replaces them
// with the dictionary's "Login" texts of the loading keys. GetNext hands them out in a cycle.
class LoadingTexts : public Engine::Object {
public:
    static constexpr const char* DictionaryContextId = "Login";

    LoadingTexts();

    std::shared_ptr<Dictionary::DictionaryConfig> dictionaryConfig;
    // One entry per key after Init: a key the dictionary lacks gives an empty entry (shown as no text).
    std::vector<std::optional<std::string>> loadingTexts;
    int index = 0;

    // Back to the first text; the list is rebuilt from the dictionary (without one, every entry is empty).
    void Init();
    // The text at the current position (cycling), then moves on by one. Empty for a missing text.
    std::string GetNext();
};

}  // namespace Tovu::Loading
