#pragma once

#include <string>

#include "engine/base/Object.h"
#include "engine/data/Json.h"

namespace Tovu::Covel {

// The art and texts of a super covel that its popups add to the plain ones, authored per super covel and
// shipped in the covel's buildings pack under the name "SuperCovelAssetsConfig":
//
//   {"$type": "SuperCovelAssets", "welcomeCovelTexture": "super_welcome",
//    "newCovelGraphics": "Covels/SuperNewCovelGraphics", "newCovelMessage": "A super covel!",
//    "completeCovelGraphics": "Covels/SuperCompleteGraphics", "completeSuperText": "Super covel complete"}
//
// A pack holds data only, so the pictures and graphics are named, not embedded: `welcomeCovelTexture` is the
// name of a picture in the same pack, and the two graphics are object-template paths. Every member may be
// empty: the popup then goes without that part.
class SuperCovelAssets : public Engine::Object {
public:
    static constexpr const char* kTypeName = "SuperCovelAssets";

    // The picture of the welcome popup, by its name in the same pack.
    std::string welcomeCovelTexture;
    // Extra graphics and the subtitle of the new-covel rewards popup.
    std::string newCovelGraphics;
    std::string newCovelMessage;
    // Extra graphics and the subtitle of the super-covel-complete rewards popup.
    std::string completeCovelGraphics;
    std::string completeSuperText;

    TOVU_JSON_RECORD(SuperCovelAssets, (welcomeCovelTexture), (newCovelGraphics), (newCovelMessage),
                     (completeCovelGraphics), (completeSuperText))
};

}  // namespace Tovu::Covel
