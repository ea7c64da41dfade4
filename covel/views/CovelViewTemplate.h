#pragma once

#include <string>
#include <vector>

#include "covel/interfaces/ICovelViewTemplate.h"
#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"

namespace Tovu::Covel {

// One building slot of a covel view's template. Positions are in the 540 x 960 design of the build screen:
// `position` is the centre of the building's picture from the design's top-left corner, y downwards (as the
// art is drawn); the anchors are offsets from that centre in canvas units, y upwards.
struct CovelViewSlot {
    // The building type the slot holds (the slot object's tag).
    std::string tag;
    Engine::Vec2 position;
    Engine::Vec2 size{128, 128};
    Engine::Vec2 upgradeButton{0, -80};
    Engine::Vec2 buildMenu{0, 150};
    Engine::Vec2 attacker{50, 50};
    // The pack has an animated object per level ("building_<type>_0<level>_obj").
    bool hasAnimatedIcon = false;
    TOVU_JSON_RECORD(CovelViewSlot, (tag), (position), (size), (upgradeButton), (buildMenu), (attacker),
                     (hasAnimatedIcon))
};

// The "CovelView" asset of a covel's buildings pack: the template of the covel's view. Its JSON:
//
//     {"$type": "CovelViewTemplate", "background": "background",
//      "buildings": [{"tag": "house", "position": {"x": 150, "y": 480}, "size": {"x": 128, "y": 128},
//                     "upgradeButton": {"x": 0, "y": -80}, "buildMenu": {"x": 0, "y": 160},
//                     "attacker": {"x": 56, "y": 48}, "hasAnimatedIcon": false}, ...]}
//
// `background` names the background picture in the same pack (the current covel's buildings pack).
// Instantiate makes, under the parent:
//   "CovelView"          fills the parent; the CovelView component
//     "BG"               the background image, filling the view; its sprite is set once the pack gives it
//     "Slot_<type>"      one per building, tagged with the type, at its position and size
//       "Building_<type>"  the BuildItemView and its BuildItemAnimationController, filling the slot
//         "DamageGround"   the underlay (hidden), at the building's foot
//         "Icon"           the building's picture
//         "DamageDirt"     the dirt over the picture (hidden)
//         "AnimationRoot", "UpgradeButtonContainer", "BuildMenuHolder", "AttackerHolder"  the anchors
class CovelViewTemplate : public Engine::Object, public ICovelViewTemplate {
public:
    static constexpr const char* kTypeName = "CovelViewTemplate";
    // The design the positions are given in.
    static constexpr float kDesignWidth = 540;
    static constexpr float kDesignHeight = 960;

    std::string background = "background";
    std::vector<CovelViewSlot> buildings;

    Engine::GameObject* Instantiate(Engine::Transform* parent) const override;

    // The slot's centre as an offset from the centre of the view, y upwards.
    static Engine::Vec2 DesignToView(Engine::Vec2 position);

    TOVU_JSON_RECORD(CovelViewTemplate, (background), (buildings))
};

// Makes "CovelViewTemplate", "AnimatedBuildingIcon" and "BuildUpgradeScaleData" kinds of asset the packs and
// the built-in resources read. The app calls it at start, tests in their set-up.
void RegisterCovelViewAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Covel
