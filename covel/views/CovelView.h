#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "server/data/BuildingData.h"

namespace Tovu::Covel {

class BuildItemView;

// The picture of one covel: a background and one building view per building slot. Each slot is tagged with
// the building type it holds and carries its building view as a child. The same view serves every screen
// that shows a covel (the player's own build screen, another player's covel, a snapshot of one).
class CovelView : public Engine::Behaviour {
public:
    // The asset name of the covel view's template in a covel's buildings pack.
    static constexpr const char* FileName = "CovelView";
    // The name of the background's child when `backGround` is not set.
    static constexpr const char* BackgroundName = "BG";

    // ---- Set with the view.
    Engine::Ref<Engine::Image> backGround;
    // The building slots; when left empty they are the view's tagged direct children, found on wake.
    std::vector<Engine::Ref<Engine::Transform>> containers;

    // Every building view below the view, inactive ones included, in hierarchy order.
    std::vector<BuildItemView*> Items() const;
    // The first building view whose data has this type (so only once data was given), else null.
    BuildItemView* Item(const std::string& id) const;
    // The first building view whose parent slot carries this tag, else null.
    BuildItemView* GetByTag(const std::string& tag) const;
    // Each building goes to the first building view whose slot is tagged with its type; a building without
    // a slot is skipped.
    void SetData(const std::vector<Data::BuildingData>& buildings, bool showSmoke);
    // The building view showing this building's type gets it (smoke allowed); nothing when none shows it.
    void SetItemData(const Data::BuildingData& building);

    // The background image: `backGround`, else the child named "BG" (looked up once).
    Engine::Image* BG();
    const std::vector<Engine::Ref<Engine::Transform>>& Containers() const { return containers; }
    void SetContainers(std::vector<Engine::Ref<Engine::Transform>> slots) { containers = std::move(slots); }

protected:
    void Awake() override;

private:
    bool bgLookedUp_ = false;
};

}  // namespace Tovu::Covel
