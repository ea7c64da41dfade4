#pragma once

#include <string>

#include "engine/data/Json.h"

namespace Tovu::UI {

// One entry of the popup table: a popup class's full name (namespaces and class joined by points, as
// "Tovu.UI.QuitDialog") and the resource path of its template.
struct PopupId {
    std::string typeName;
    std::string resourcePath;

    TOVU_JSON_RECORD(PopupId, (typeName), (resourcePath))
};

}  // namespace Tovu::UI
