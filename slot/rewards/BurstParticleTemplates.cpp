/*
 * Builds the small particles of a collect burst and registers one builder for each path.
 * RegisterBurstParticleTemplates holds the table of looks; each callback hands its look to
 * BuildParticle, which makes a root with three pictures, leaves only the first active, and adds
 * the toggle and the flight component. Registering creates no objects: that happens when a
 * callback runs with a parent.
 */
#include "slot/rewards/BurstParticleTemplates.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "slot/gfx/CollectAnimationView.h"
#include "slot/gfx/IconArt.h"
#include "slot/rewardviews/ViewToggle.h"

namespace Tovu::Rewards {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vec2;

namespace {

constexpr Vec2 kParticleSize(48, 48);
constexpr Vec2 kSmallSize(32, 32);
constexpr Vec2 kSparkleSize(24, 24);

// The registered callbacks keep copies of this, but the copies share the text behind `name` and
// `icon`, which must therefore outlive the registration, as string literals do.
struct Look {
    const char* name;
    const char* icon;
    Color plain;  // the icon's colour while its picture is missing
    Color sparkle;
};

Engine::Image* Picture(const std::string& name, Transform* parent, Vec2 size, const char* art, Color plain) {
    std::shared_ptr<Engine::Sprite> sprite = art != nullptr ? GFX::IconArt::Load(art) : nullptr;
    // With a picture the colour is white, so that the picture is not tinted; the plain colour is
    // for the bare box.
    Engine::Image* image = Engine::UiFactory::CreateImage(name, parent, size,
                                                          sprite != nullptr ? Color::White() : plain, sprite);
    image->set_preserveAspect(true);
    // Keeps a flying particle from catching touches meant for what lies beneath it.
    image->set_raycastTarget(false);
    return image;
}

GameObject* BuildParticle(Transform* parent, const Look& look) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI(look.name, parent);
    root->rectTransform()->set_sizeDelta(kParticleSize);
    Engine::Image* icon = Picture("Icon", root->transform(), kParticleSize, look.icon, look.plain);
    Engine::Image* small = Picture("SmallIcon", root->transform(), kSmallSize, look.icon, look.plain);
    Engine::Image* sparkle =
        Picture("Sparkle", root->transform(), kSparkleSize, GFX::IconArt::Sparkle, look.sparkle);
    auto* looks = root->AddComponent<UI::ViewToggle>();
    // The order is icon, small icon, sparkle. The first stays active and the other two are
    // switched off below, so a new particle shows one look.
    looks->toggleArray = {icon->transform(), small->transform(), sparkle->transform()};
    small->gameObject()->SetActive(false);
    sparkle->gameObject()->SetActive(false);
    root->AddComponent<GFX::CollectAnimationView>();
    return root;
}

}  // namespace

void RegisterBurstParticleTemplates(Engine::TemplateRegistry& registry) {
    const Color spark(1, 0.95f, 0.7f, 1);
    const std::vector<std::pair<const char*, Look>> particles = {
        {BurstParticlePaths::Gold, {"ExplodeGold", GFX::IconArt::Coin, Color(1, 0.84f, 0.25f, 1), spark}},
        {BurstParticlePaths::Spin, {"ExplodeSpin", GFX::IconArt::Spin, Color(0.3f, 0.7f, 1, 1), spark}},
    };
    for (const auto& [path, look] : particles) {
        // `look` is captured by value because `particles` is local and gone by the time the
        // callback runs.
        registry.Register(path, [look](Transform* parent) { return BuildParticle(parent, look); });
    }
}

}  // namespace Tovu::Rewards
