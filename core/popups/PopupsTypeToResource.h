#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/popups/PopupId.h"
#include "core/popups/PopupType.h"
#include "engine/base/Object.h"
#include "engine/data/Json.h"

namespace Tovu::UI {

// The popup table: the template path of each popup class that is opened by class. A data asset:
//   {"$type": "PopupsTypeToResource",
//    "list": [{"typeName": "Tovu.UI.QuitDialog", "resourcePath": "Popups/QuitDialog"}, ...]}
class PopupsTypeToResource : public Engine::Object {
public:
    static constexpr const char* kTypeName = "PopupsTypeToResource";

    std::vector<PopupId> list;

    // The path of the first entry whose typeName equals the full name exactly; none when there is none.
    std::optional<std::string> GetResourcePath(const std::string& fullTypeName) const;
    template <class T>
    std::optional<std::string> GetResourcePath() const {
        return GetResourcePath(PopupType::Of<T>().fullName);
    }

    TOVU_JSON_RECORD(PopupsTypeToResource, (list))
};

}  // namespace Tovu::UI
