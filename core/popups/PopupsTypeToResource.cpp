/*
 * Searches the rows from first to last, so the first exact name wins and later duplicates are
 * ignored.
 */
#include "core/popups/PopupsTypeToResource.h"

namespace Tovu::UI {

std::optional<std::string> PopupsTypeToResource::GetResourcePath(const std::string& fullTypeName) const {
    for (const auto& entry : list) {
        if (entry.typeName == fullTypeName) {
            return entry.resourcePath;
        }
    }
    return std::nullopt;
}

}  // namespace Tovu::UI
