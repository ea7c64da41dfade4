/*
 * Builds the reward view templates in code and registers a builder for each under its path, along
 * with a helper that makes an empty reward row. Registration makes one kit of shared materials,
 * pictures, flight data and an animator controller, and the builders hold on to it. Text and
 * multi-pack views start from a common frame, get their effects and content, and are then dressed
 * with the kit; single packs are simpler and have no animator. The frame splits a root that flies
 * from a body that opens, so the two movements never scale the same transform.
 */
#include "slot/rewardviews/RewardViewTemplates.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "slot/gfx/AnimationData.h"
#include "slot/gfx/CollectAnimationView.h"
#include "slot/gfx/CollectType.h"
#include "slot/gfx/IconArt.h"
#include "slot/gfx/MultiPackAnimationView.h"
#include "slot/rewardviews/DynamicPacksView.h"
#include "slot/rewardviews/PackRewardView.h"
#include "slot/rewardviews/TextRewardView.h"

namespace Tovu::UI {

using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::Vec2;
using Engine::Vec3;

namespace {

constexpr Vec2 kViewSize(140, 170);
constexpr Vec2 kIconSize(100, 100);
constexpr Vec2 kIconAt(0, 20);
constexpr Vec2 kTextSize(150, 40);
// With centred pivots the icon reaches down to 20 - 50 = -30 and the text starts at -52 + 20 =
// -32, which leaves a gap of 2.
constexpr Vec2 kHorizontalTextAt(0, -52);
// The y matches the icon's, so the quantity sits level with it; with centred pivots the text
// starts at 140 - 75 = 65, past the icon's right edge at 50.
constexpr Vec2 kVerticalTextAt(140, 20);
constexpr float kTextSizePt = 32;
constexpr Vec2 kPackSize(84, 110);
constexpr float kRowSpacing = 12;

// The opening animator of a view: hidden until a trigger opens it; "open" pops it in, "open_rays" settles it
// (the opening after a fly-in), "close" shrinks it away.
constexpr const char* kViewController = R"({
  "parameters": [
    {"name": "open", "type": "Trigger"},
    {"name": "open_rays", "type": "Trigger"},
    {"name": "close", "type": "Trigger"}
  ],
  "layers": [{
    "defaultState": "hidden",
    "states": [
      {"name": "hidden", "loop": true},
      {"name": "open", "length": 0.35, "transitions": [{"to": "shown", "exitTime": 1}]},
      {"name": "open_rays", "length": 0.3, "transitions": [{"to": "shown", "exitTime": 1}]},
      {"name": "shown", "loop": true},
      {"name": "close", "length": 0.25, "transitions": [{"to": "closed", "exitTime": 1}]},
      {"name": "closed", "loop": true}
    ],
    "anyStateTransitions": [
      {"to": "open", "conditions": [{"parameter": "open", "mode": "If"}]},
      {"to": "open_rays", "conditions": [{"parameter": "open_rays", "mode": "If"}]},
      {"to": "close", "conditions": [{"parameter": "close", "mode": "If"}]}
    ]
  }]
})";

// Scales a view's body (everything it draws) as its animator enters a state. The body, not the view's root:
// the root is what fly-ins and the collect animation move and scale.
class BodyScale final : public Engine::StateMachineBehaviour {
public:
    // A negative `from` starts from the body's current scale; a duration of 0 sets `to` at once.
    BodyScale(Engine::Ref<Transform> body, float from, float to, float duration, Engine::Ease ease)
        : body_(std::move(body)), from_(from), to_(to), duration_(duration), ease_(ease) {}

    // Turns a state change into a tween, so the controller decides when the body scales and this
    // behaviour how.
    void OnStateEnter(Engine::Animator& /*animator*/, const Engine::AnimatorStateInfo& /*stateInfo*/,
                      int /*layerIndex*/) override {
        Transform* body = body_.Get();
        if (body == nullptr) {
            return;
        }
        // A state can be entered while the last tween still runs, such as a close during the
        // opening. Without the kill both tweens would write the same scale.
        if (Engine::TweenManager* tweens = Engine::Tweens::current()) {
            tweens->Kill(Engine::TweenKey(body));
        }
        const Vec3 to(to_, to_, 1);
        if (duration_ <= 0) {
            body->set_localScale(to);
            return;
        }
        Engine::Tween tween = Engine::TransformTweens::Scale(body, to, duration_).SetEase(ease_);
        // Without a From the tween starts at the present scale, so a close that interrupts an
        // opening at 0.6 shrinks from 0.6 with no jump.
        if (from_ >= 0) {
            tween.From(Vec3(from_, from_, 1));
        }
    }

private:
    // A weak reference, because the body can be destroyed while the animator still holds this
    // behaviour.
    Engine::Ref<Transform> body_;
    float from_;
    float to_;
    float duration_;
    Engine::Ease ease_;
};

// What sets one text view apart from another; layout and behaviour are common to them all.
struct ViewLook {
    const char* name;
    const char* iconPath;  // null: no picture
    Color plain;           // the icon's colour while its picture is missing
    Color glow;
};

struct PackLook {
    const char* name;
    // Seen until the pack's type is set, and afterwards still multiplied into the picture, as the
    // icon keeps this colour.
    Color plain;
};

// The shared pieces of every template, made once at registration.
struct Kit {
    // One controller serves each framed view; what differs per view is the body its state
    // behaviours point to.
    std::shared_ptr<Engine::AnimatorController> controller;
    std::shared_ptr<GFX::AnimationData> flyIn;
    std::shared_ptr<GFX::AnimationData> packFlight;
    std::shared_ptr<RewardMaterial> dark;
    std::shared_ptr<RewardMaterial> light;
    std::shared_ptr<RewardMaterial> dimmed;
    std::shared_ptr<RewardMaterial> plain;
    std::shared_ptr<Engine::Sprite> silver;
    std::shared_ptr<Engine::Sprite> gold;
    std::shared_ptr<Engine::Sprite> platinum;
};

// Sets only the name and face colour; the outline stays black and there is no face picture.
std::shared_ptr<RewardMaterial> Material(const char* name, Color face) {
    auto material = std::make_shared<RewardMaterial>();
    material->set_name(name);
    material->faceColor = face;
    return material;
}

// Flight data whose end scale is read both ways by MoveToTarget: the size a foreign object shrinks
// to, or the size a view flying itself starts from.
std::shared_ptr<GFX::AnimationData> Flight(float duration, float endScale) {
    auto data = std::make_shared<GFX::AnimationData>();
    data->duration = duration;
    // Different eases per axis bend the path. Halfway through the time, OutCubic has covered 1 -
    // 0.5³ = 87.5% of x and InOutSine 50% of y, so the object sweeps sideways first and then
    // catches up vertically.
    data->easeX = Engine::Ease::OutCubic;
    data->easeY = Engine::Ease::InOutSine;
    data->updateScale = true;
    data->scaleCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    data->endScaleValue = endScale;
    data->disableAttractorParams = true;
    return data;
}

Kit MakeKit() {
    Kit kit;
    kit.controller = Engine::AnimatorController::FromJsonText(kViewController);
    kit.flyIn = Flight(0.5f, 0.4f);
    kit.packFlight = Flight(0.55f, 0.45f);
    // A white tint multiplies by one, so both the dark and the light theme show the icon in its
    // own colours.
    kit.dark = Material("RewardDark", Color::White());
    kit.light = Material("RewardLight", Color::White());
    // Each colour channel falls to 55%: a plain icon of (0.3, 0.7, 1) is drawn as (0.165, 0.385,
    // 0.55). Alpha stays 1, so it darkens without turning see-through.
    kit.dimmed = Material("RewardDimmed", Color(0.55f, 0.55f, 0.55f, 1));
    kit.plain = Material("RewardPlain", Color(0.95f, 0.95f, 0.95f, 1));
    kit.silver = Engine::Sprite::Placeholder("PackSilver", kPackSize);
    kit.gold = Engine::Sprite::Placeholder("PackGold", kPackSize);
    kit.platinum = Engine::Sprite::Placeholder("PackPlatinum", kPackSize);
    return kit;
}

// Makes an image that keeps its picture's proportions inside the given size and lets pointer input
// through to whatever lies behind it.
Engine::Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Color color,
                       std::shared_ptr<Engine::Sprite> sprite = nullptr) {
    Engine::Image* image = Engine::UiFactory::CreateImage(name, parent, size, color, std::move(sprite));
    image->rectTransform()->set_anchoredPosition(at);
    image->set_preserveAspect(true);
    image->set_raycastTarget(false);
    return image;
}

// A soft sparkle that keeps going while its effect is on.
Transform* Sparkles(Transform* parent, Vec2 at, Color color) {
    GameObject* object = GameObject::CreateUI("Sparkles", parent);
    object->rectTransform()->set_anchoredPosition(at);
    auto* sparkles = object->AddComponent<Engine::ParticleSystem>();
    sparkles->main.duration = 1;
    sparkles->main.loop = true;
    sparkles->main.startLifetime = Engine::MinMaxFloat(0.5f, 0.9f);
    sparkles->main.startSpeed = Engine::MinMaxFloat(10, 30);
    sparkles->main.startSize = Engine::MinMaxFloat(5, 10);
    sparkles->main.startColor = color;
    sparkles->main.maxParticles = 30;
    // At 12 particles a second living at most 0.9 seconds, about 11 exist at once, well under the
    // cap of 30. Raising the rate or the lifetime much would make the cap cut in.
    sparkles->emission.rateOverTime = 12;
    sparkles->shape.shapeType = Engine::ParticleSystemShapeType::Circle;
    sparkles->shape.radius = 45;
    return object->transform();
}

// The glow, the rays and the sparkles behind the icon: the row's three effect flags, all off until a row
// switches them on.
std::vector<Engine::Ref<Transform>> Effects(Transform* body, Vec2 at, Color glow) {
    Engine::Image* halo = Picture("Glow", body, Vec2(130, 130), at, Color(glow.r, glow.g, glow.b, 0.35f));
    Engine::Image* rays = Picture("Rays", body, Vec2(170, 170), at, Color(1, 1, 0.85f, 0.18f));
    Transform* sparkles = Sparkles(body, at, Color(glow.r, glow.g, glow.b, 0.9f));
    // The order is a contract with the rows: flag 0 switches the glow, 1 the rays and 2 the
    // sparkles. A new effect also needs a longer flag list, since ApplyEffects ignores lists of
    // unequal length.
    std::vector<Engine::Ref<Transform>> effects = {halo->transform(), rays->transform(), sparkles};
    for (const Engine::Ref<Transform>& effect : effects) {
        effect->gameObject()->SetActive(false);
    }
    return effects;
}

// The root (what flies and shrinks), its body (what opens), and the animator that opens the body.
struct Frame {
    GameObject* root = nullptr;
    Transform* body = nullptr;
    Engine::Animator* animator = nullptr;
};

// Makes the root and body and wires the body's scaling to the animator states. Content belongs
// under the body; anything put on the root directly would stay visible while the view is hidden.
Frame MakeFrame(const std::string& name, Transform* parent, Vec2 size, const Kit& kit) {
    Frame frame;
    frame.root = GameObject::CreateUI(name, parent);
    frame.root->rectTransform()->set_sizeDelta(size);
    GameObject* body = GameObject::CreateUI("Body", frame.root->transform());
    // The body fills the root, so positions given for the content are relative to the view's whole
    // area.
    Engine::UiFactory::Stretch(*body->rectTransform());
    frame.body = body->transform();
    // Before the view, so a view that opens as it is enabled finds its animator running.
    frame.animator = frame.root->AddComponent<Engine::Animator>();
    frame.animator->set_runtimeAnimatorController(kit.controller);
    const Engine::Ref<Transform> bodyRef(frame.body);
    // A duration of 0 applies scale 0 at once, so the start value of -1 is never used. The names
    // given here must match states in the controller's JSON.
    frame.animator->AddStateBehaviour<BodyScale>("hidden", bodyRef, -1.f, 0.f, 0.f, Engine::Ease::Linear);
    // The durations repeat the state lengths in the JSON (0.35, 0.3 and 0.25). Change both
    // together, or the state moves on before its tween ends or waits after it.
    frame.animator->AddStateBehaviour<BodyScale>("open", bodyRef, 0.2f, 1.f, 0.35f, Engine::Ease::OutBack);
    // Starts at 0.8 rather than 0.2, as the view has just landed and needs only a small bounce.
    frame.animator->AddStateBehaviour<BodyScale>("open_rays", bodyRef, 0.8f, 1.f, 0.3f,
                                                 Engine::Ease::OutBack);
    frame.animator->AddStateBehaviour<BodyScale>("close", bodyRef, -1.f, 0.f, 0.25f, Engine::Ease::InBack);
    return frame;
}

// Fills in what framed views have in common. The caller adds the fields of its own view type
// afterwards.
void DressView(RewardView& view, const Frame& frame, const Kit& kit, Engine::Image* icon,
               std::vector<Engine::Ref<Transform>> effects) {
    view.animator = frame.animator;
    // May be null, as for the multi-pack; theme changes then do nothing in the base view.
    view.icon = icon;
    view.effects = std::move(effects);
    view.darkThemeMat = kit.dark;
    view.lightThemeMat = kit.light;
    view.dimmedThemeMat = kit.dimmed;
    view.plainThemeMat = kit.plain;
    // Serves as the fallback when a fly-in is started without data. The object is shared between
    // views, so editing it through one changes the flight of the others.
    view.debugAnimationData = kit.flyIn;
    view.scaleOutCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    view.scaleOutTime = 0.6f;
}

// The text starts empty and is filled by the view. Wrapping is off, so a long quantity runs past
// the box instead of breaking into a second line.
Engine::Text* Quantity(const std::string& name, Transform* body, Vec2 at, Engine::TextAnchor alignment) {
    Engine::Text* text = Engine::UiFactory::CreateText(name, body, "", kTextSizePt, kTextSize);
    text->rectTransform()->set_anchoredPosition(at);
    text->set_alignment(alignment);
    text->set_bold(true);
    text->set_wordWrapping(false);
    text->set_raycastTarget(false);
    return text;
}

GameObject* BuildTextView(Transform* parent, const ViewLook& look, const Kit& kit) {
    Engine::SceneManager::BuildScope build;
    const Frame frame = MakeFrame(look.name, parent, kViewSize, kit);
    // Made before the icon, because later siblings draw on top; created after it, the glow and
    // rays would cover the picture.
    std::vector<Engine::Ref<Transform>> effects = Effects(frame.body, kIconAt, look.glow);
    std::shared_ptr<Engine::Sprite> sprite =
        look.iconPath != nullptr ? GFX::IconArt::Load(look.iconPath) : nullptr;
    // A loaded picture gets white, so its own colours show unchanged; the plain colour stands in
    // only when there is no path or no sprite came back.
    Engine::Image* icon = Picture("Icon", frame.body, kIconSize, kIconAt,
                                  sprite != nullptr ? Color::White() : look.plain, sprite);
    Engine::Text* horizontal =
        Quantity("HorizontalText", frame.body, kHorizontalTextAt, Engine::TextAnchor::MiddleCenter);
    Engine::Text* vertical =
        Quantity("VerticalText", frame.body, kVerticalTextAt, Engine::TextAnchor::MiddleLeft);
    // Matches the view's default horizontal layout, so only one of the two quantities is on from
    // the start.
    vertical->gameObject()->SetActive(false);

    auto* view = frame.root->AddComponent<TextRewardView>();
    DressView(*view, frame, kit, icon, std::move(effects));
    view->horizontalText = horizontal;
    view->verticalText = vertical;
    return frame.root;
}

// Builds a pack without frame, effects or theme materials. The opening, closing, effect and theme
// calls of the base view therefore find nothing to act on, and the pack is visible as soon as it
// is active.
GameObject* BuildPack(Transform* parent, const PackLook& look, const Kit& kit) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI(look.name, parent);
    root->rectTransform()->set_sizeDelta(kPackSize);
    // No picture yet: the icon is a plain coloured box until SetPackGraphics chooses one.
    Engine::Image* icon = Picture("Icon", root->transform(), kPackSize, Vec2(), look.plain);
    auto* view = root->AddComponent<PackRewardView>();
    view->icon = icon;
    // Each pack gets all three pictures, whichever template it came from, because the item's type
    // decides which is shown.
    view->sprSilver = kit.silver;
    view->sprGold = kit.gold;
    view->sprPlatinum = kit.platinum;
    auto* flight = root->AddComponent<GFX::CollectAnimationView>();
    flight->animData = kit.packFlight;
    return root;
}

// Creates one pack-sized place per position, numbered from 1, so the second place of "Two" is
// called "TwoSlot2". The result keeps the order of the positions.
std::vector<Engine::Ref<Transform>> Slots(const std::string& set, Transform* holder,
                                          const std::vector<Vec2>& at) {
    std::vector<Engine::Ref<Transform>> slots;
    for (std::size_t i = 0; i < at.size(); ++i) {
        Engine::RectTransform* slot =
            Engine::UiFactory::CreateRect(set + "Slot" + std::to_string(i + 1), holder, kPackSize, at[i]);
        // Places start switched off, so no set shows before the view has packs to put in it.
        slot->gameObject()->SetActive(false);
        slots.emplace_back(slot);
    }
    return slots;
}

// Builds the view for several packs: a framed view with a holder of places where a text view has
// its icon and quantities.
GameObject* BuildMultiPack(Transform* parent, const Kit& kit) {
    Engine::SceneManager::BuildScope build;
    const Frame frame = MakeFrame("RewardMultiPack", parent, kViewSize, kit);
    std::vector<Engine::Ref<Transform>> effects = Effects(frame.body, kIconAt, Color(0.75f, 0.6f, 1, 1));
    Engine::RectTransform* holder =
        Engine::UiFactory::CreateRect("Packs", frame.body, Vec2(170, 130), kIconAt);

    auto* view = frame.root->AddComponent<DynamicPacksView>();
    // There is no single icon here; the packs in the places carry their own.
    DressView(*view, frame, kit, nullptr, std::move(effects));
    view->root = holder;
    view->yOffsetHorizontal = kIconAt.y;
    view->yOffsetVertical = kIconAt.y;
    view->onePackView = Slots("One", holder, {Vec2(0, 0)});
    // The centres are 52 apart and a pack is 84 wide, so the two overlap by 32; the small y
    // offsets set one a little higher.
    view->twoPackView = Slots("Two", holder, {Vec2(-26, -2), Vec2(26, 2)});
    // With centred pivots the outer packs reach from -84 to 84, which is 168 wide and just fits
    // the holder's 170. Wider spacing needs a larger holder.
    view->threePackView = Slots("Three", holder, {Vec2(-42, -4), Vec2(0, 4), Vec2(42, -4)});

    auto* flight = frame.root->AddComponent<GFX::MultiPackAnimationView>();
    flight->targetType = GFX::CollectType::Packs;
    flight->delayBetweenAnimations = 0.2f;
    return frame.root;
}

}  // namespace

// Fills the registry with builders; no view is made until one is instantiated. Registering again
// would make a second, separate kit.
void RegisterRewardViewTemplates(Engine::TemplateRegistry& registry) {
    // The builders outlive this call, so they share ownership of the kit, which lives as long as
    // any of them does.
    const auto kit = std::make_shared<Kit>(MakeKit());
    const std::vector<std::pair<const char*, ViewLook>> views = {
        {RewardViewPaths::Gold,
         {"RewardGold", GFX::IconArt::Coin, Color(1, 0.84f, 0.25f, 1), Color(1, 0.85f, 0.3f, 1)}},
        {RewardViewPaths::Spin,
         {"RewardSpin", GFX::IconArt::Spin, Color(0.3f, 0.7f, 1, 1), Color(0.5f, 0.8f, 1, 1)}},
        {RewardViewPaths::Token,
         {"RewardToken", nullptr, Color(0.62f, 0.42f, 0.95f, 1), Color(0.75f, 0.6f, 1, 1)}},
    };
    for (const auto& [path, look] : views) {
        // The look is captured by value because the table it comes from is gone when this function
        // returns.
        registry.Register(path, [kit, look](Transform* parent) { return BuildTextView(parent, look, *kit); });
    }
    // The entries differ only in object name and plain colour; the picture shown later depends on
    // the item, not on the path.
    const std::vector<std::pair<const char*, PackLook>> packs = {
        {RewardViewPaths::CardPackLarge, {"RewardPackLarge", Color(0.8f, 0.88f, 0.95f, 1)}},
        {RewardViewPaths::CardPackMedium, {"RewardPackMedium", Color(1, 0.8f, 0.3f, 1)}},
        {RewardViewPaths::CardPackSmall, {"RewardPackSmall", Color(0.72f, 0.74f, 0.78f, 1)}},
    };
    for (const auto& [path, look] : packs) {
        registry.Register(path, [kit, look](Transform* parent) { return BuildPack(parent, look, *kit); });
    }
    registry.Register(RewardViewPaths::MultiPack,
                      [kit](Transform* parent) { return BuildMultiPack(parent, *kit); });
}

// Makes an empty row that is ready to receive views. Its layout group and layoutType are set from
// the same argument, so the arrangement of the views and the place of their quantities agree.
GenericRewardsView* CreateRewardsRow(const std::string& name, Transform* parent, Vec2 size,
                                     RewardLayoutType layout) {
    GameObject* object = GameObject::CreateUI(name, parent);
    object->rectTransform()->set_sizeDelta(size);
    Engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (layout == RewardLayoutType::Vertical) {
        group = object->AddComponent<Engine::VerticalLayoutGroup>();
    } else {
        // The layout without quantity texts also lands here, so its views stand side by side.
        group = object->AddComponent<Engine::HorizontalLayoutGroup>();
    }
    group->set_spacing(kRowSpacing);
    group->set_childAlignment(Engine::TextAnchor::MiddleCenter);
    auto* row = object->AddComponent<GenericRewardsView>();
    row->layoutGroup = group;
    row->layoutType = layout;
    // Each row gets its own flight data with the same values as the kit's fly-in (0.5 seconds,
    // scale 0.4), so tuning one row leaves other rows and the templates alone.
    row->externalSourceAnimationData = Flight(0.5f, 0.4f);
    return row;
}

}  // namespace Tovu::UI
