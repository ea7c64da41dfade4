/*
 * Rewrites each double colon in a type's full name as one point, the spelling the popup table uses
 * for its keys.
 */
#include "core/popups/PopupType.h"

#include "core/types/TypeUtils.h"

namespace Tovu::UI {

std::string PopupTypeName(const std::type_info& type) {
    std::string name = Core::TypeUtils::FullName(type);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A lone colon is copied unchanged.
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out.push_back('.');
            ++i;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

}  // namespace Tovu::UI
