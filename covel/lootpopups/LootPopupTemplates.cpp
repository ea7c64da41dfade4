/*
 * Builds the loot popups, the target bar and the looter character in code, object by object, in
 * place of authored scenes. Registration stores one builder per path; when a path is instantiated,
 * its builder passes a look and the wiring to the shared BuildSummary, which returns a finished
 * root with its popup component attached. Small helpers make the pictures, labels and buttons, and
 * fall back to plain coloured boxes where art is missing. Motion comes from animator states that
 * start scale tweens, so state names and lengths in the controller texts must agree with the code
 * that attaches the tweens.
 */
#include "covel/lootpopups/LootPopupTemplates.h"

#include <memory>
#include <string>
#include <utility>

#include "core/images/RemoteImageView.h"
#include "core/views/NumberRunner.h"
#include "covel/lootpopups/BlockLootSummaryPopup.h"
#include "covel/lootpopups/PerfectLootSummaryPopup.h"
#include "covel/lootpopups/RegularLootSummaryPopup.h"
#include "covel/lootpopups/SuperLootSummaryPopup.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"
#include "server/dictionary/DictionaryTextItem.h"

namespace Tovu::Covel {

using Engine::Button;
using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// The pictures; until they exist the images draw as plain boxes of their colour.
struct LootArt {
    static constexpr const char* Panel = "Art/Popups/CollectPanel";
    static constexpr const char* Glow = "Art/Popups/CollectGlow";
    static constexpr const char* Ribbon = "Art/Popups/Ribbon";
    static constexpr const char* Button = "Art/Popups/Button";
    static constexpr const char* Brag = "Art/Buttons/Brag";
    static constexpr const char* Coin = "Art/Icons/Coin";
    static constexpr const char* Looter = "Art/Pets/Looter";
    static constexpr const char* PlayerFrame = "Art/Transitions/PlayerFrame";
    static constexpr const char* RegularLoot = "Art/Loot/RegularLoot";
    static constexpr const char* PerfectLoot = "Art/Loot/PerfectLoot";
    static constexpr const char* SuperLoot = "Art/Loot/SuperLoot";
    static constexpr const char* BlockedLoot = "Art/Loot/BlockedLoot";
    static constexpr const char* MultiplierBadge = "Art/Loot/MultiplierBadge";
    static constexpr const char* TargetBar = "Art/Loot/TargetBar";
    static constexpr const char* LooterCharacter = "Art/Loot/LooterCharacter";
};

// The texts as authored: the formats that stand when the text table has no value for them.
constexpr const char* kFromFormat = "FROM {0}";
// Shown as it stands, braces included, until something fills in the number.
constexpr const char* kMultiplierFormat = "x{0}";
constexpr const char* kTargetTitleFormat = "RAID {0}'S COVEL!";

// The positions below depend on this size: the ribbon's y of 250 is half the height of 500, which
// lays the ribbon across the panel's top edge. A change of height needs the ribbon moved too.
constexpr Vec2 kPanelSize(440, 500);
// Added on both sides, so the rim measures 440 + 16 by 500 + 16, or 456 x 516.
constexpr float kRim = 8;
constexpr Vec2 kRibbonAt(0, 250);
constexpr Vec2 kPictureSize(190, 190);
constexpr Vec2 kPictureAt(0, 110);
constexpr Vec2 kBadgeAt(112, 170);
constexpr Vec2 kAmountAt(20, -38);
constexpr Vec2 kFromAt(0, -104);
constexpr Vec2 kButtonsAt(0, -186);
// Below the game's own top bar (its 80 px band of counters stays over the loot screen).
constexpr float kTargetBarMargin = 88;

const Color kTint(0.03f, 0.01f, 0.09f, 0.78f);
const Color kGold(1, 0.82f, 0.28f, 1);
const Color kShadow(0.16f, 0.05f, 0.22f, 0.9f);
const Color kButtonGreen(0.3f, 0.72f, 0.32f, 1);
const Color kBragBlue(0.25f, 0.68f, 0.92f, 1);
const Color kBadgeRed(0.9f, 0.3f, 0.3f, 1);

// The content pops in as the popup opens; "close" shrinks it away and ends in "closed", the state the popup
// waits for.
constexpr const char* kPopupController = R"({
  "parameters": [{"name": "close", "type": "Trigger"}],
  "layers": [{
    "defaultState": "open",
    "states": [
      {"name": "open", "length": 0.35, "transitions": [{"to": "shown", "exitTime": 1}]},
      {"name": "shown", "loop": true},
      {"name": "closing", "length": 0.3, "transitions": [{"to": "closed", "exitTime": 1}]},
      {"name": "closed", "loop": true}
    ],
    "anyStateTransitions": [
      {"to": "closing", "conditions": [{"parameter": "close", "mode": "If"}]}
    ]
  }]
})";

// The looter stands idle until "pull_coins", tugs for a while and goes back to standing.
constexpr const char* kCharacterController = R"({
  "parameters": [{"name": "pull_coins", "type": "Trigger"}],
  "layers": [{
    "defaultState": "idle",
    "states": [
      {"name": "idle", "loop": true,
       "transitions": [{"to": "pull", "conditions": [{"parameter": "pull_coins", "mode": "If"}]}]},
      {"name": "pull", "length": 1.2, "transitions": [{"to": "idle", "exitTime": 1}]}
    ]
  }]
})";

// Scales an object as its animator enters a state: from `from` (negative: from where it is) to `to`,
// `loops` times (yo-yo when more than one).
class ScaleOnEnter final : public Engine::StateMachineBehaviour {
public:
    // A `from` of zero counts as a real starting scale; just negative values mean "from the
    // present scale". With yo-yo loops, `duration` is the time of one pass, not of the whole run,
    // and an even number of passes ends back at the starting scale.
    ScaleOnEnter(Engine::Ref<Transform> target, float from, float to, float duration, Engine::Ease ease,
                 int loops = 1)
        : target_(std::move(target)), from_(from), to_(to), duration_(duration), ease_(ease), loops_(loops) {}

    void OnStateEnter(Engine::Animator& /*animator*/, const Engine::AnimatorStateInfo& /*stateInfo*/,
                      int /*layerIndex*/) override {
        // The behaviour belongs to the animator, not to the target, so the reference is looked up
        // on each entry and an empty one ends the call.
        Transform* target = target_.Get();
        if (target == nullptr) {
            return;
        }
        // Stops what is already running under this target's key. Otherwise a popup closed within
        // its 0.35 s opening would have two tweens writing the same scale.
        if (Engine::TweenManager* tweens = Engine::Tweens::current()) {
            tweens->Kill(Engine::TweenKey(target));
        }
        Engine::Tween tween =
            Engine::TransformTweens::Scale(target, Vec3(to_, to_, 1), duration_).SetEase(ease_);
        // Skipped for a negative `from`, so a close that interrupts the opening shrinks from the
        // size reached so far instead of jumping to full size first.
        if (from_ >= 0) {
            tween.From(Vec3(from_, from_, 1));
        }
        if (loops_ > 1) {
            tween.SetLoops(loops_, Engine::LoopType::Yoyo);
        }
    }

private:
    Engine::Ref<Transform> target_;
    float from_;
    float to_;
    float duration_;
    Engine::Ease ease_;
    int loops_;
};

// The picture at `path` (a sprite, or a texture made into one); null when the resources have none.
std::shared_ptr<Engine::Sprite> LoadArt(const std::string& path) {
    Engine::AssetDatabase& assets = Engine::AssetDatabase::Shared();
    // Asked first so that a missing picture is an ordinary null result, which callers rely on to
    // choose a fallback.
    if (!assets.Has(path)) {
        return nullptr;
    }
    std::shared_ptr<Engine::Object> asset = assets.Load(path);
    if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(asset)) {
        return sprite;
    }
    // A texture without any area is treated like missing art, and so is an asset of another type:
    // both reach the null at the end.
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(asset);
        texture != nullptr && texture->width() > 0 && texture->height() > 0) {
        return Engine::Sprite::Create(texture, texture->name());
    }
    return nullptr;
}

// Makes a decoration that lets the pointer through, so that it can't cover a button or take
// presses meant for what lies behind. Without `art` no lookup is made and the box keeps its flat
// colour, as the rim does.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Color color,
               const char* art = nullptr) {
    // The colour is given along with the sprite, so callers pass white for art that should keep
    // its own colours; if that art is missing, a white box stands in its place.
    Image* image = UiFactory::CreateImage(name, parent, size, color, art != nullptr ? LoadArt(art) : nullptr);
    image->rectTransform()->set_anchoredPosition(at);
    image->set_raycastTarget(false);
    return image;
}

// Both `box` and `at` belong to the label's own rectangle, and the text is centred inside it. The
// target bar changes the alignment afterwards for its amount.
Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box,
            Vec2 at, Color color, bool bold) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    label->rectTransform()->set_anchoredPosition(at);
    label->set_color(color);
    label->set_bold(bold);
    label->set_raycastTarget(false);
    return label;
}

// A label over its shadow copy, for titles on coloured ground. Only for texts that never change: the shadow
// keeps the authored text.
Text* ShadowedLabel(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box,
                    Vec2 at, Color color) {
    // Made before the front label so that it lies underneath, three units right and three down.
    // Its name gets the suffix "Shadow", which keeps a search for the plain name on the front
    // label, the one returned.
    Label(name + "Shadow", parent, text, size, box, at + Vec2(3, -3), kShadow, true);
    return Label(name, parent, text, size, box, at, color, true);
}

// The text reads its format from the table item `key`, when the table has one.
void CarryDictionaryItem(Text* text, const std::shared_ptr<Dictionary::DictionaryConfig>& texts,
                         const char* key) {
    // The item sits on the text's own object and gets all its fields here. The table pointer is
    // passed on even when null; the format given to Label is then what remains.
    auto* item = text->gameObject()->AddComponent<Dictionary::DictionaryTextItem>();
    item->uiText = text;
    item->config = texts;
    item->contextId = LootTextKeys::kContext;
    item->key = key;
}

// A slow breathing of the object's scale.
void Pulse(GameObject* object, float to, float seconds) {
    // Runs without end on the object itself. The pulsing objects are children of the content, so
    // their breathing multiplies with the content's pop-in and neither tween overwrites the
    // other's scale.
    auto* pulse = object->AddComponent<Engine::TweenAnimation>();
    pulse->property = Engine::TweenProperty::LocalScale;
    pulse->useFrom = true;
    pulse->from = Vec3(1, 1, 1);
    pulse->to = Vec3(to, to, 1);
    pulse->duration = seconds;
    pulse->loops = -1;
    pulse->loopType = Engine::LoopType::Yoyo;
    pulse->ease = Engine::Ease::InOutSine;
}

Button* MakeButton(const std::string& name, Transform* parent, const std::string& label, Vec2 size,
                   Color color, const char* art) {
    // The button exists with its colour and label before any art is looked up, so it works the
    // same when the picture is missing.
    Button* button = UiFactory::CreateButton(name, parent, size, label, color);
    if (std::shared_ptr<Engine::Sprite> sprite = LoadArt(art)) {
        button->GetComponent<Image>()->set_sprite(std::move(sprite));
    }
    // The font follows the button's height: 76 x 0.45 gives about 34. The check covers a button
    // that has no text object.
    if (Text* text = button->GetComponentInChildren<Text>()) {
        text->set_bold(true);
        text->set_fontSize(size.y * 0.45f);
    }
    return button;
}

// How one variant of the summary popup looks.
struct Look {
    // Becomes the name of the root object.
    std::string name;
    std::string ribbon;
    Color panel;
    Color glow;
    Color ribbonColour;
    // Path of the large picture in the panel. The pointer isn't owned, so it must stay valid
    // during the build; the callers pass constants.
    const char* picture;
};

// Builds one complete popup under `parent` and returns its root. Just the component type and the
// look differ between variants, so a change here reaches all four. TPopup must offer the fields
// assigned at the end, which the variants share through their common base.
template <class TPopup>
GameObject* BuildSummary(Transform* parent, const Look& look, const LootPopupsWiring& wiring) {
    // Lives until the function returns, so it spans the creation of all objects and the wiring of
    // the popup component.
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI(look.name, parent);
    UiFactory::Stretch(*root->rectTransform());
    // Fully transparent, yet it stays a pointer target, unlike the tint and the pictures. This is
    // what keeps presses from reaching the screen behind the popup.
    root->AddComponent<Image>()->set_color(Color(0, 0, 0, 0));
    Image* tint = UiFactory::CreateImage("Tint", root->transform(), Vec2(), kTint);
    UiFactory::Stretch(*tint->rectTransform());
    tint->set_raycastTarget(false);

    // Holds what pops in and shrinks away. The tint and the blocking image stay outside it, so the
    // backdrop keeps covering the screen while the content scales.
    Engine::RectTransform* content = UiFactory::CreateRect("Content", root->transform(), Vec2(540, 760));
    // The glow is 70 larger than the panel, 510 x 570, so 35 show on each side before the pulse
    // widens it.
    Image* glow = Picture("Glow", content, kPanelSize + Vec2(70, 70), Vec2(), look.glow, LootArt::Glow);
    Pulse(glow->gameObject(), 1.06f, 1.2f);
    Transform* rim =
        Picture("Rim", content, kPanelSize + Vec2(2 * kRim, 2 * kRim), Vec2(), kGold)->transform();
    // A child of the rim and placed at its middle, which leaves an even gold border of kRim around
    // it.
    Transform* panel = Picture("Panel", rim, kPanelSize, Vec2(), look.panel, LootArt::Panel)->transform();

    Transform* ribbon =
        Picture("Ribbon", content, Vec2(400, 84), kRibbonAt, look.ribbonColour, LootArt::Ribbon)->transform();
    ShadowedLabel("RibbonText", ribbon, look.ribbon, 40, Vec2(380, 70), Vec2(0, 4), Color::White());

    Image* picture = Picture("Picture", panel, kPictureSize, kPictureAt, Color::White(), look.picture);
    Pulse(picture->gameObject(), 1.04f, 0.9f);

    // The badge sits over the picture's corner; the popup shows it for a multiplied reward.
    Image* badge = Picture(LootPopupNames::MultiplierBadge, panel, Vec2(100, 100), kBadgeAt, kBadgeRed,
                           LootArt::MultiplierBadge);
    Text* multiplierText = Label(LootPopupNames::MultiplierText, badge->transform(), kMultiplierFormat, 34,
                                 Vec2(90, 60), Vec2(0, 2), Color::White(), true);
    // Attached while the badge is still active; the badge is switched off just afterwards, and its
    // text goes with it as a child.
    CarryDictionaryItem(multiplierText, wiring.texts, LootTextKeys::LootSummaryMultiplier);
    badge->gameObject()->SetActive(false);

    // The gold won: a coin, a few more scattered behind the number, and the number itself.
    Picture("CoinBack", panel, Vec2(44, 44), kAmountAt + Vec2(-176, 18), Color::White(), LootArt::Coin);
    Picture("CoinBackRight", panel, Vec2(38, 38), kAmountAt + Vec2(150, 24), Color::White(), LootArt::Coin);
    // Offsets are relative to the amount, so moving kAmountAt moves the coins too: (20, -38) +
    // (-150, -4) puts this one at (-130, -42).
    Picture("Coin", panel, Vec2(64, 64), kAmountAt + Vec2(-150, -4), Color::White(), LootArt::Coin);
    Text* amount = Label(LootPopupNames::WinAmount, panel, "0", 56, Vec2(300, 72), kAmountAt, kGold, true);
    // The popup gets this runner, not the text itself, so the number shown is changed through it.
    // The "0" is just the starting text.
    auto* runner = amount->gameObject()->AddComponent<UI::NumberRunner>();
    runner->uiText = amount;

    Text* from = Label(LootPopupNames::FromLootText, panel, kFromFormat, 28, Vec2(400, 44), kFromAt,
                       Color::White(), true);
    CarryDictionaryItem(from, wiring.texts, LootTextKeys::LootSummaryFrom);

    // The buttons come once the amount has settled; a hidden brag button leaves the collect button centred.
    Engine::RectTransform* buttons =
        UiFactory::CreateRect(LootPopupNames::ButtonLayout, panel, Vec2(420, 80), kButtonsAt);
    // The row places the buttons by itself, which is why neither gets a position. Together they
    // take 190 + 20 + 170 = 380 of the 420 available.
    auto* row = buttons->gameObject()->AddComponent<Engine::HorizontalLayoutGroup>();
    row->set_spacing(20);
    row->set_childAlignment(Engine::TextAnchor::MiddleCenter);
    Button* collect = MakeButton(LootPopupNames::CloseButton, buttons, "COLLECT", Vec2(190, 76), kButtonGreen,
                                 LootArt::Button);
    Button* brag =
        MakeButton(LootPopupNames::BragButton, buttons, "", Vec2(170, 76), kBragBlue, LootArt::Brag);
    // The brag art is expected to carry its own wording, so the button is made with an empty
    // label. The word is added just when no picture was found, as a plain blue box would say
    // nothing.
    if (brag->GetComponent<Image>()->sprite() == nullptr) {
        Label("Label", brag->transform(), "BRAG", 34, Vec2(160, 70), Vec2(), Color::White(), true);
    }
    // The handler holds its own shared pointer, so the event lives as long as the button may raise
    // it. With no event wired, a press does nothing.
    brag->onClick.Add([event = wiring.bragEvent] {
        if (event) {
            event->Raise();
        }
    });
    buttons->gameObject()->SetActive(false);

    auto* animator = root->AddComponent<Engine::Animator>();
    // The controller is set before the behaviours are attached, because these refer to its states
    // by name.
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kPopupController));
    const Engine::Ref<Transform> contentRef(content);
    // The tween times repeat the state lengths, 0.35 and 0.3, so the scale arrives just as the
    // state ends. If "closing" were shorter than its tween, "closed" would be reached with the
    // content still visible.
    animator->AddStateBehaviour<ScaleOnEnter>("open", contentRef, 0.6f, 1.f, 0.35f, Engine::Ease::OutBack);
    animator->AddStateBehaviour<ScaleOnEnter>("closing", contentRef, -1.f, 0.f, 0.3f, Engine::Ease::InBack);

    // Added last, when all the parts it points to exist. The text, layout and badge are given as
    // separate parts because the popup shows or changes them one by one.
    auto* popup = root->AddComponent<TPopup>();
    popup->animator = animator;
    popup->closeButton = collect;
    popup->winAmountText = runner;
    popup->fromLootText = from;
    popup->buttonLayout = buttons->gameObject();
    popup->bragButton = brag->gameObject();
    popup->multiplierText = multiplierText;
    popup->multiplier = badge->gameObject();
    return root;
}

}  // namespace

// Nothing is built here. Each builder captures its own copy of the wiring, so it can run long
// after the caller's object is gone, and the shared event and text table stay alive with it.
void RegisterLootPopupTemplates(const LootPopupsWiring& wiring, Engine::TemplateRegistry& registry) {
    registry.Register(LootPopupPaths::RegularLootSummaryPopup, [wiring](Transform* p) {
        return BuildSummary<RegularLootSummaryPopup>(
            p,
            Look{"RegularLootSummaryPopup", "YOU LOOTED!", Color(0.16f, 0.34f, 0.22f, 1),
                 Color(1, 0.86f, 0.4f, 0.35f), Color(0.3f, 0.7f, 0.34f, 1), LootArt::RegularLoot},
            wiring);
    });
    registry.Register(LootPopupPaths::PerfectLootSummaryPopup, [wiring](Transform* p) {
        return BuildSummary<PerfectLootSummaryPopup>(
            p,
            Look{"PerfectLootSummaryPopup", "PERFECT LOOT!", Color(0.3f, 0.16f, 0.4f, 1),
                 Color(1, 0.7f, 0.95f, 0.4f), Color(0.86f, 0.36f, 0.7f, 1), LootArt::PerfectLoot},
            wiring);
    });
    registry.Register(LootPopupPaths::SuperLootSummaryPopup, [wiring](Transform* p) {
        return BuildSummary<SuperLootSummaryPopup>(
            p,
            Look{"SuperLootSummaryPopup", "SUPER LOOT!", Color(0.14f, 0.2f, 0.46f, 1),
                 Color(0.5f, 0.8f, 1, 0.4f), Color(0.25f, 0.5f, 0.92f, 1), LootArt::SuperLoot},
            wiring);
    });
    registry.Register(LootPopupPaths::BlockLootSummaryPopup, [wiring](Transform* p) {
        return BuildSummary<BlockLootSummaryPopup>(
            p,
            Look{"BlockLootSummaryPopup", "BLOCKED!", Color(0.3f, 0.18f, 0.2f, 1),
                 Color(1, 0.5f, 0.45f, 0.3f), Color(0.86f, 0.26f, 0.3f, 1), LootArt::BlockedLoot},
            wiring);
    });
}

// Returns the view component, not the root object; the caller fills in the player and the amount
// through it. Null `texts` leaves the title's format as authored.
LootTargetBar* BuildLootTargetBar(Transform* parent, std::shared_ptr<Dictionary::DictionaryConfig> texts) {
    Engine::SceneManager::BuildScope build;
    Image* backdrop = UiFactory::CreateImage(LootPopupNames::LootTargetBar, parent, Vec2(540, 120),
                                             Color(0.3f, 0.2f, 0.5f, 0.92f), LoadArt(LootArt::TargetBar));
    backdrop->set_raycastTarget(false);
    // Hangs from the top edge of the parent, whatever the parent's height.
    Engine::RectTransform* rect = backdrop->rectTransform();
    // Both anchors sit at one point, so the bar keeps its 540 x 120 size on a parent of any width.
    // With the pivot on the top edge too, the margin of 88 is the exact gap above the bar.
    rect->set_anchorMin(Vec2(0.5f, 1));
    rect->set_anchorMax(Vec2(0.5f, 1));
    rect->set_pivot(Vec2(0.5f, 1));
    rect->set_anchoredPosition(Vec2(0, -kTargetBarMargin));
    Transform* bar = backdrop->transform();

    Image* profile = Picture(LootPopupNames::TargetProfileImage, bar, Vec2(96, 96), Vec2(-206, 0),
                             Color::White(), LootArt::PlayerFrame);
    auto* remote = profile->gameObject()->AddComponent<Core::UI::RemoteImageView>();
    remote->img = profile;
    // The frame loaded at build time doubles as the placeholder picture; it is null when that art
    // is missing.
    remote->placeholder = profile->sprite();

    Text* title = Label(LootPopupNames::TargetTitle, bar, kTargetTitleFormat, 24, Vec2(400, 44), Vec2(50, 24),
                        Color::White(), true);
    CarryDictionaryItem(title, texts, LootTextKeys::LootTargetTitle);

    Picture("Coin", bar, Vec2(44, 44), Vec2(-70, -26), Color::White(), LootArt::Coin);
    Text* amount =
        Label(LootPopupNames::TargetLootAmount, bar, "0", 36, Vec2(280, 48), Vec2(80, -26), kGold, true);
    // The box is 280 wide around x = 80, so the number starts at 80 - 140 = -60, next to the coin,
    // and longer amounts grow to the right without moving its start.
    amount->set_alignment(Engine::TextAnchor::MiddleLeft);

    auto* view = backdrop->gameObject()->AddComponent<LootTargetBar>();
    view->profileImage = remote;
    view->title = title;
    view->lootAmountText = amount;
    return view;
}

// The animator, the tweened transform and the character component all sit on the body, while the
// holder stays free of them, so scaling the body never alters the holder's own scale.
SuperLootCharacter* BuildSuperLootCharacter(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    Engine::RectTransform* holder = UiFactory::CreateRect("SuperLootCharacterHolder", parent, Vec2(220, 220));
    Image* body = Picture(LootPopupNames::SuperLootCharacter, holder, Vec2(200, 200), Vec2(), Color::White(),
                          LootArt::LooterCharacter);
    // Falls back to the pet's ordinary picture. If that is missing too, the body stays a white box
    // and still animates.
    if (body->sprite() == nullptr) {
        body->set_sprite(LoadArt(LootArt::Looter));
    }
    auto* animator = body->gameObject()->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kCharacterController));
    const Engine::Ref<Transform> bodyRef(body->transform());
    // Six passes of 0.2 s fill the 1.2 s of the "pull" state: three tugs up to 1.12 and back. An
    // odd count would end at 1.12 and leave the looter enlarged while idle.
    animator->AddStateBehaviour<ScaleOnEnter>("pull", bodyRef, 1.f, 1.12f, 0.2f, Engine::Ease::InOutSine, 6);
    auto* character = body->gameObject()->AddComponent<SuperLootCharacter>();
    character->animator = animator;
    return character;
}

}  // namespace Tovu::Covel
