#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "server/data/BuildingData.h"

namespace Tovu::Covel {

class BuildMenuView;

// One building of a covel view: its picture at the current level (a sprite of the covel's buildings pack, or
// an animated object of that level), its damage look (dirt, underlay, smoke) and the anchors at which the
// build screen and the attack screen place their controls. The building view sits below a slot of its
// covel view; the slot's tag is the building type it holds.
class BuildItemView : public Engine::Behaviour {
public:
    // The pack id of the tutorial's covel, whose pack the single build menu reads its picture from.
    static constexpr const char* DefaultTheme = "mexican";

    // ---- Set with the view (the covel view's template).
    // The building's picture; also the parent of an animated icon object.
    Engine::Ref<Engine::Image> icon;
    // Parent of the construction effect.
    Engine::Ref<Engine::Transform> animationRoot;
    // Anchor of the upgrade button.
    Engine::Ref<Engine::Transform> upgradeButtonContainer;
    // Anchor and holder of a build menu.
    Engine::Ref<Engine::Transform> buildMenuHolder;
    // Damage underlay (the parent of the smoke) and dirt overlay.
    Engine::Ref<Engine::Image> damageGround;
    Engine::Ref<Engine::Image> damageDirt;
    // Anchor of the portrait of the player who damaged the building.
    Engine::Ref<Engine::GameObject> AttackerHolder;
    // The pack has an animated object per level ("<IconPath>_obj").
    bool hasAnimatedIcon = false;
    std::string dirtMaskResPath = "covel_dirt_mask";
    std::string dirtUnderlayResPath = "covel_dirt_underlay";
    std::string smokeResPath = "Smoke";
    std::string buildMenuResPath = "BuildMenuPrefab";

    // ---- Run-time state.
    // The building shown; empty type until SetData.
    Data::BuildingData Data;
    // Smoke may be created for a damaged building.
    bool showSmoke = true;

    // Stores the data; while the game runs, sets the main icon and then the damage look.
    void SetData(const Data::BuildingData& data, bool showSmoke);
    // The main icon, then the damage look.
    void UpdateViews();
    // Flips Data.isDamaged and updates the damage look.
    void ToggleDamage();
    // Opens a single build menu on this building, or closes the one it has (then null). Defined with the
    // build menus (covel/buildmenus), which it opens.
    BuildMenuView* ToggleMenu();

    // "building_<type>_0<progress>": the level is written after a literal "0", so level 12 ends in "_012".
    static std::string IconPath(const std::string& type, int progress);
    // IconPath followed by "_obj": the animated object of that level.
    static std::string IconObjectPath(const std::string& type, int progress);
    std::string IconPath() const { return IconPath(Data.type, Data.progress); }
    std::string IconObjectPath() const { return IconObjectPath(Data.type, Data.progress); }

    // The smoke and the animated icon object created so far (null until then).
    Engine::GameObject* smoke() const { return smoke_.Get(); }
    Engine::GameObject* iconObj() const { return iconObj_.Get(); }

protected:
    void OnDisable() override;

private:
    void SetMainIcon();
    void LoadSprite();
    void UpdateDamage();
    // `iconSet`: the main icon was set just before, so the damage look does not set it again.
    void UpdateDamage(bool iconSet);
    void DestroyIconObject();

    Engine::Ref<Engine::GameObject> smoke_;
    Engine::Ref<Engine::GameObject> iconObj_;
    // Bumped by every icon load: a load that finds another started after it leaves the icon to that one.
    int iconRequest_ = 0;
};

}  // namespace Tovu::Covel
