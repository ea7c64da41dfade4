#include "flow/loading/LoadingTexts.h"

#include "flow/loading/DictionaryLoginKeys.h"

namespace Tovu::Loading {

LoadingTexts::LoadingTexts()
    : loadingTexts{std::string("Filling the pool..."), std::string("Mixing Margaritas..."),
                   std::string("Cleaning the cabanas...")} {}

void LoadingTexts::Init() {
    index = 0;
    const auto keys = Dictionary::DictionaryLoginKeys::All();
    if (keys.empty()) {
        return;
    }
    loadingTexts.clear();
    for (const auto key : keys) {
        if (dictionaryConfig) {
            loadingTexts.push_back(dictionaryConfig->GetValue(DictionaryContextId, key));
        } else {
            loadingTexts.push_back(std::nullopt);
        }
    }
}

std::string LoadingTexts::GetNext() {
    if (loadingTexts.empty()) {
        return {};
    }
    // The index only grows; the modulo keeps it inside the list, and a negative start is folded back in.
    const int count = static_cast<int>(loadingTexts.size());
    const int at = ((index % count) + count) % count;
    ++index;
    return loadingTexts[static_cast<std::size_t>(at)].value_or(std::string());
}

}  // namespace Tovu::Loading
