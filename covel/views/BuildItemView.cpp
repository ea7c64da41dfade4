/*
 * Turns a BuildingData into what the player sees: the building's icon, then its damage look.
 * SetData stores the data and runs both steps; ToggleDamage changes only the flag and lets the
 * damage step refresh the icon. Icons load asynchronously, so each request takes a new number from
 * iconRequest_, and a result whose number is no longer current is dropped. An animated object is
 * tried first when the view has them and the building is undamaged, with the plain sprite as the
 * fallback.
 */
#include "covel/views/BuildItemView.h"

#include <exception>
#include <memory>
#include <string>

#include "core/logger/TovuLogger.h"
#include "covel/interfaces/ICovelViewTemplate.h"
#include "covel/views/CovelViewTemplates.h"
#include "covel/views/PackSprites.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Destroy.h"
#include "engine/ui/Canvas.h"
#include "server/assets/CovelAssetsService.h"

namespace Tovu::Covel {

using Core::Logger::TovuLogger;

namespace {

void Hide(const Engine::Ref<Engine::Image>& image) {
    if (image) {
        image->gameObject()->SetActive(false);
    }
}

// A built-in picture into `image`, shown; a missing picture hides the image.
void ShowBuiltIn(const Engine::Ref<Engine::Image>& image, const std::string& name) {
    if (!image) {
        return;
    }
    auto sprite = PackSprites::LoadBuiltIn(std::string(CovelViewResources::ArtFolder) + name);
    if (!sprite) {
        image->gameObject()->SetActive(false);
        return;
    }
    image->set_sprite(std::move(sprite));
    image->set_enabled(true);
    image->gameObject()->SetActive(true);
}

// The smoke draws just above the covel: it takes the layer of the nearest canvas above it, and its particles
// that canvas's sorting layer, one order higher.
void FixSmokeLayer(Engine::GameObject* smoke) {
    Engine::Canvas* canvas = smoke->GetComponentInParent<Engine::Canvas>(true);
    // Without a canvas above it the smoke keeps the layers it was made with.
    if (!canvas) {
        return;
    }
    smoke->set_layer(canvas->gameObject()->layer());
    for (Engine::ParticleSystem* system : smoke->GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        system->gameObject()->set_layer(canvas->gameObject()->layer());
        system->renderer().set_sortingLayerName(canvas->sortingLayerName());
        // Under a canvas of order 5 the particles get order 6.
        system->renderer().set_sortingOrder(canvas->sortingOrder() + 1);
    }
}

}  // namespace

std::string BuildItemView::IconPath(const std::string& type, int progress) {
    return "building_" + type + "_0" + std::to_string(progress);
}

std::string BuildItemView::IconObjectPath(const std::string& type, int progress) {
    return IconPath(type, progress) + "_obj";
}

void BuildItemView::SetData(const Data::BuildingData& data, bool smokeShown) {
    Data = data;
    showSmoke = smokeShown;
    UpdateViews();
}

void BuildItemView::UpdateViews() {
    SetMainIcon();
    UpdateDamage(true);
}

void BuildItemView::ToggleDamage() {
    Data.isDamaged = !Data.isDamaged;
    UpdateDamage();
}

void BuildItemView::OnDisable() {
    // A picture still on its way is set when it comes: a hidden view shows it once it is shown again.
}

void BuildItemView::DestroyIconObject() {
    if (iconObj_) {
        Engine::Destroy(iconObj_.Get());
    }
    // Cleared at once, so iconObj() reads null and a second call does nothing.
    iconObj_ = nullptr;
}

void BuildItemView::SetMainIcon() {
    if (!icon) {
        return;
    }
    if (Data.progress <= 0) {
        // An empty lot: nothing to load.
        ++iconRequest_;
        DestroyIconObject();
        icon->gameObject()->SetActive(false);
        return;
    }
    icon->gameObject()->SetActive(true);
    if (!hasAnimatedIcon || Data.isDamaged) {
        LoadSprite();
        return;
    }
    const int request = ++iconRequest_;
    const std::string path = IconObjectPath();
    // The view may be destroyed before the asset arrives; the reference then gives null and the
    // callback stops.
    Engine::Ref<BuildItemView> self(this);
    Assets::CovelAssetsService::GetAsset<Engine::Object>(path, Assets::CovelScope::Buildings)
        .Then([self, request, path](const std::shared_ptr<Engine::Object>& asset) {
            BuildItemView* view = self.Get();
            if (!view || view->iconRequest_ != request) {
                return;
            }
            auto animated = std::dynamic_pointer_cast<ICovelViewTemplate>(asset);
            // Reached when the asset is null or is not a view template. LoadSprite takes a number
            // of its own, so this request is finished.
            if (!animated) {
                view->LoadSprite();
                return;
            }
            // The previous level's object goes first, so the icon never holds two.
            view->DestroyIconObject();
            Engine::GameObject* made = animated->Instantiate(view->icon->transform());
            if (!made) {
                view->LoadSprite();
                return;
            }
            view->iconObj_ = made;
            view->icon->set_enabled(false);  // its object stays active so the animated child shows
            made->transform()->SetAsFirstSibling();
        })
        .Catch([path](const std::exception_ptr& e) {
            TovuLogger::Error(e, "Can't show the animated building " + path);
        });
}

void BuildItemView::LoadSprite() {
    if (!icon) {
        return;
    }
    // Also outdates a pending animated load: if that was request 4, this is 5, and the late result
    // of 4 is ignored.
    const int request = ++iconRequest_;
    Engine::Ref<BuildItemView> self(this);
    PackSprites::LoadBuildingsSprite(IconPath())
        .Then([self, request](const std::shared_ptr<Engine::Sprite>& sprite) {
            BuildItemView* view = self.Get();
            if (!view || view->iconRequest_ != request || !view->icon) {
                return;
            }
            // The pack was read but has no picture for this level, unlike the failure handled in
            // Catch.
            if (!sprite) {
                view->icon->gameObject()->SetActive(false);
                return;
            }
            // Done only now that the sprite is here, so the animated object stays visible during
            // the load.
            view->DestroyIconObject();
            view->icon->gameObject()->SetActive(true);
            // The image was disabled if an animated object stood in for it.
            view->icon->set_enabled(true);
            view->icon->set_sprite(sprite);
            // Must follow set_sprite, because the size is taken from the sprite.
            view->icon->SetNativeSize();
        })
        .Catch([](const std::exception_ptr& e) {
            // The pack cannot be read: the icon keeps what it showed.
            TovuLogger::Warn("Can't load a building's picture", e);
        });
}

// The route of ToggleDamage, where no icon has been set yet and the damage step must refresh it.
void BuildItemView::UpdateDamage() {
    UpdateDamage(false);
}

void BuildItemView::UpdateDamage(bool iconSet) {
    if (Data.isDamaged) {
        ShowBuiltIn(damageDirt, dirtMaskResPath);
        ShowBuiltIn(damageGround, dirtUnderlayResPath);
        // Made once and then kept; it needs damageGround as its parent.
        if (!smoke_ && showSmoke && damageGround) {
            Engine::GameObject* made =
                Engine::TemplateRegistry::Shared().Instantiate(smokeResPath, damageGround->transform());
            if (made) {
                smoke_ = made;
                FixSmokeLayer(made);
            }
        }
        if (smoke_) {
            smoke_->SetActive(true);
        }
        if (Data.progress > 0 && !iconSet) {
            LoadSprite();  // a damaged building always shows its sprite
        }
        return;
    }
    Hide(damageDirt);
    Hide(damageGround);
    if (smoke_) {
        // Hidden rather than destroyed, so the next damage reuses it.
        smoke_->SetActive(false);
    }
    if (Data.progress > 0 && !iconSet) {
        // Brings an animated object back after a repair, since damage had replaced it with the
        // sprite. An empty lot is left alone.
        SetMainIcon();
    }
}

}  // namespace Tovu::Covel
