/*
 * Builds the collect popups and the ribbon in code, as functions that each make an object tree
 * under a given parent and return its root. MakeFrame makes the shared part: a pointer-blocking
 * root, the tint, the scaled content with its panel and title, and the animator. A popup builder
 * then adds its own texts, row and buttons, puts the popup component on the root last and points
 * its fields at the objects made before. Creation order matters throughout, because later siblings
 * lie above earlier ones. RegisterCollectPopupTemplates ties the builders to the paths by which
 * the rest of the game asks for them.
 */
#include "slot/collectpopups/CollectPopupTemplates.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/ScreenBehaviour.h"
#include "core/analytics/ScreenNames.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"
#include "slot/collectpopups/ClaimableRewardsPopup.h"
#include "slot/collectpopups/EconomyChangePopup.h"
#include "slot/collectpopups/SuperNewCovelRewards.h"
#include "slot/collectpopups/TapToCollectPopup.h"
#include "slot/gfx/IconArt.h"
#include "slot/rewardviews/RewardViewTemplates.h"

namespace Tovu::Rewards {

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

// Positions are offsets from the centre with y upwards, so the panel spans -220 to 220 across and
// -195 to 195 up. A change to its size means checking the offsets below: the ribbon at 212, 70
// high, straddles the top edge, and the hint at -250, 90 high, starts just under the bottom edge
// at -205.
constexpr Vec2 kPanelSize(440, 390);
constexpr Vec2 kPanelAt(0, 0);
constexpr float kRim = 8;
constexpr Vec2 kTitleAt(0, 148);
constexpr Vec2 kSubtitleAt(0, 94);
constexpr Vec2 kRibbonAt(0, 212);
constexpr Vec2 kRowSize(400, 180);
constexpr Vec2 kRowAt(0, -30);
constexpr Vec2 kFooterAt(0, -152);
constexpr Vec2 kHintAt(0, -250);
constexpr float kTitleSize = 38;

const Color kTint(0.03f, 0.01f, 0.09f, 0.78f);
const Color kGold(1, 0.82f, 0.28f, 1);
const Color kShadow(0.16f, 0.05f, 0.22f, 0.9f);
const Color kButtonGreen(0.3f, 0.72f, 0.32f, 1);
const Color kCloseRed(0.78f, 0.25f, 0.25f, 1);

// The popup's content pops in as it opens; "close" shrinks it away and ends in "closed", the state the popup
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

// Scales the popup's content as its animator enters a state. The content, not the root: the root holds the
// tap area and the close button, which stay where they are.
class ContentScale final : public Engine::StateMachineBehaviour {
public:
    // A negative `from` means that the scale starts wherever it is; zero is a real start value.
    ContentScale(Engine::Ref<Transform> content, float from, float to, float duration, Engine::Ease ease)
        : content_(std::move(content)), from_(from), to_(to), duration_(duration), ease_(ease) {}

    void OnStateEnter(Engine::Animator& /*animator*/, const Engine::AnimatorStateInfo& /*stateInfo*/,
                      int /*layerIndex*/) override {
        // The content may be destroyed before the animator enters the state; the Ref then yields
        // null and there is nothing to scale.
        Transform* content = content_.Get();
        if (content == nullptr) {
            return;
        }
        // "closing" can be entered while the opening tween is still running. Both write the same
        // scale, so the older one has to go before the new one starts.
        if (Engine::TweenManager* tweens = Engine::Tweens::current()) {
            tweens->Kill(Engine::TweenKey(content));
        }
        Engine::Tween tween =
            Engine::TransformTweens::Scale(content, Vec3(to_, to_, 1), duration_).SetEase(ease_);
        // Opening passes 0.6 and starts there each time. Closing passes -1 and skips this, so a
        // popup closed halfway through opening, at 0.8 say, shrinks from 0.8 instead of jumping to
        // full size first.
        if (from_ >= 0) {
            tween.From(Vec3(from_, from_, 1));
        }
    }

private:
    Engine::Ref<Transform> content_;
    float from_;  // negative: from the current scale
    float to_;
    float duration_;
    Engine::Ease ease_;
};

// What differs between the popups' frames: the title text, the panel's colour and the colour of
// the glow behind it. Sizes and positions are shared.
struct Look {
    std::string title;
    Color panel;
    Color glow;
};

// What every collect popup is made of.
struct Frame {
    // These are plain pointers for use while the tree is being built; the frame does not own or
    // free the objects. `content` is what the animator scales, while `panel` is the parent for
    // texts and the reward row, so whatever is put there scales along.
    GameObject* root = nullptr;
    GameObject* tint = nullptr;
    Transform* content = nullptr;
    Transform* panel = nullptr;
    Text* title = nullptr;
    Text* titleBack = nullptr;
    Engine::Animator* animator = nullptr;
};

// Without a picture name the image is a plain box of its colour, as the rim and the ribbon's tails
// are.
Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Color color,
               const char* picture = nullptr) {
    std::shared_ptr<Engine::Sprite> sprite = picture != nullptr ? GFX::IconArt::Load(picture) : nullptr;
    Image* image = UiFactory::CreateImage(name, parent, size, color, std::move(sprite));
    image->rectTransform()->set_anchoredPosition(at);
    // Decoration must not take presses, or it would cover the buttons and the pointer-blocking
    // root behind it.
    image->set_raycastTarget(false);
    return image;
}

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

// A slow breathing of the object's scale, for glows and hints.
void Pulse(GameObject* object, float to, float seconds) {
    // Goes on the glow and the hint, which are children of the content, and not on the content
    // itself: its scale belongs to ContentScale, and two tweens would fight over it. The child's
    // pulse multiplies with the parent's scale, so both can run at once.
    auto* pulse = object->AddComponent<Engine::TweenAnimation>();
    pulse->property = Engine::TweenProperty::LocalScale;
    pulse->useFrom = true;
    pulse->from = Vec3(1, 1, 1);
    pulse->to = Vec3(to, to, 1);
    pulse->duration = seconds;
    // Minus one repeats without end, and Yoyo runs each second pass backwards, so the scale glides
    // back to 1 instead of snapping. `seconds` is therefore half of a full breath: 1.2 for the
    // glow makes 2.4 from rest to rest.
    pulse->loops = -1;
    pulse->loopType = Engine::LoopType::Yoyo;
    pulse->ease = Engine::Ease::InOutSine;
}

Button* MakeButton(const std::string& name, Transform* parent, const std::string& label, Vec2 size, Vec2 at,
                   Color color) {
    Button* button = UiFactory::CreateButton(name, parent, size, label, color);
    button->gameObject()->rectTransform()->set_anchoredPosition(at);
    // If the art cannot be loaded, the button keeps the look the factory gave it.
    if (std::shared_ptr<Engine::Sprite> sprite = GFX::IconArt::Load(CollectPopupArt::Button)) {
        button->GetComponent<Image>()->set_sprite(std::move(sprite));
    }
    if (Text* text = button->GetComponentInChildren<Text>()) {
        text->set_bold(true);
        // The label follows the button's height: 38 for the claim button, which is 76 high, and 30
        // for the close button, which is 60 high.
        text->set_fontSize(size.y * 0.5f);
    }
    return button;
}

// The root (filling the parent, blocking the pointer), the dark tint, and the content: glow, framed panel,
// the title over its shadow copy; the animator that opens and closes the content.
Frame MakeFrame(const std::string& name, Transform* parent, const Look& look) {
    Frame frame;
    frame.root = GameObject::CreateUI(name, parent);
    UiFactory::Stretch(*frame.root->rectTransform());
    // Fully transparent, yet still a pointer target: this image is what keeps presses from
    // reaching the scene under the popup. The tint can therefore leave the pointer alone.
    frame.root->AddComponent<Image>()->set_color(Color(0, 0, 0, 0));

    // A child of the root and not of the content, so that the darkening covers the whole parent
    // and does not shrink with the panel.
    Image* tint = UiFactory::CreateImage("Tint", frame.root->transform(), Vec2(), kTint);
    UiFactory::Stretch(*tint->rectTransform());
    tint->set_raycastTarget(false);
    frame.tint = tint->gameObject();

    Engine::RectTransform* content =
        UiFactory::CreateRect("Content", frame.root->transform(), Vec2(540, 700));
    frame.content = content;
    Image* glow =
        Picture("Glow", content, kPanelSize + Vec2(48, 48), kPanelAt, look.glow, CollectPopupArt::Glow);
    Pulse(glow->gameObject(), 1.06f, 1.2f);
    // The rim is a gold box 8 units larger than the panel on each side, 456 by 406. The panel is
    // its child and lies over it, so only the border stays visible.
    Transform* rim =
        Picture("Rim", content, kPanelSize + Vec2(2 * kRim, 2 * kRim), kPanelAt, kGold)->transform();
    frame.panel = Picture("Panel", rim, kPanelSize, Vec2(), look.panel, CollectPopupArt::Panel)->transform();
    // Made before the title so that it lies beneath it, 3 units right and 3 down. The two labels
    // hold the same text separately, so a popup that changes the title has to change both.
    frame.titleBack = Label("TitleBack", frame.panel, look.title, kTitleSize, Vec2(430, 60),
                            kTitleAt + Vec2(3, -3), kShadow, true);
    frame.title = Label("Title", frame.panel, look.title, kTitleSize, Vec2(430, 60), kTitleAt, kGold, true);

    frame.animator = frame.root->AddComponent<Engine::Animator>();
    frame.animator->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(kPopupController));
    const Engine::Ref<Transform> contentRef(frame.content);
    // State names and durations must agree with kPopupController. "open" lasts 0.35 s there and
    // "closing" 0.3 s; a longer tween here would be cut short by the popup's reaching "closed",
    // and a shorter one would leave a pause. OutBack overshoots full size a little before it
    // settles.
    frame.animator->AddStateBehaviour<ContentScale>("open", contentRef, 0.6f, 1.f, 0.35f,
                                                    Engine::Ease::OutBack);
    frame.animator->AddStateBehaviour<ContentScale>("closing", contentRef, -1.f, 0.f, 0.3f,
                                                    Engine::Ease::InBack);
    return frame;
}

// The close button in the panel's top right corner, above everything else of the popup (the tap area too).
Button* MakeCloseButton(const Frame& frame) {
    // Twelve units in from the corner, at (208, 183). At 60 units wide the button reaches x = 238,
    // so it sticks out 18 units past the panel's edge. It hangs on the root, so it keeps its size
    // while the content scales.
    const Vec2 corner(kPanelAt.x + kPanelSize.x / 2 - 12, kPanelAt.y + kPanelSize.y / 2 - 12);
    return MakeButton(CollectPopupNames::CloseButton, frame.root->transform(), "X", Vec2(60, 60), corner,
                      kCloseRed);
}

UI::GenericRewardsView* MakeRow(const Frame& frame) {
    // The row hangs on the panel and so opens and closes with it. At y -30 and 180 high it spans
    // -120 to 60.
    UI::GenericRewardsView* row = UI::CreateRewardsRow("Rewards", frame.panel, kRowSize);
    row->gameObject()->rectTransform()->set_anchoredPosition(kRowAt);
    return row;
}

// Colourful paper bursting up over the panel and drifting down, from four spots, one colour each.
std::vector<Engine::Ref<GameObject>> MakeConfetti(Transform* content) {
    // The name becomes the object's name, and `at` is relative to the content's centre: the outer
    // two spots sit 25 units lower than the inner two, which gives a slight arch.
    struct Spot {
        const char* name;
        Vec2 at;
        Color color;
    };
    const std::vector<Spot> spots = {
        {"ConfettiPink", Vec2(-150, 190), Color(1, 0.38f, 0.62f, 1)},
        {"ConfettiYellow", Vec2(-50, 215), Color(1, 0.87f, 0.25f, 1)},
        {"ConfettiCyan", Vec2(50, 215), Color(0.3f, 0.85f, 1, 1)},
        {"ConfettiGreen", Vec2(150, 190), Color(0.45f, 0.95f, 0.4f, 1)},
    };
    std::vector<Engine::Ref<GameObject>> confetti;
    for (const Spot& spot : spots) {
        GameObject* object = GameObject::CreateUI(spot.name, content);
        object->rectTransform()->set_anchoredPosition(spot.at);
        auto* particles = object->AddComponent<Engine::ParticleSystem>();
        particles->main.duration = 2;
        particles->main.loop = true;
        particles->main.startLifetime = Engine::MinMaxFloat(2.2f, 3.2f);
        particles->main.startSpeed = Engine::MinMaxFloat(220, 420);
        particles->main.startSize = Engine::MinMaxFloat(9, 16);
        particles->main.startRotation = Engine::MinMaxFloat(0, 360);
        particles->main.startColor = spot.color;
        particles->main.gravityModifier = 45;
        // Enough for the settings here: 14 a second living at most 3.2 s make about 45, and two
        // overlapping bursts of 36 bring that to 117. Raising the rate, the burst or the lifetime
        // means raising this as well, or particles will be missing.
        particles->main.maxParticles = 120;
        particles->emission.rateOverTime = 14;
        particles->emission.bursts = {{0, 36}};
        particles->shape.shapeType = Engine::ParticleSystemShapeType::Cone;
        particles->shape.angle = 35;
        particles->shape.radius = 20;
        // Built inactive, so nothing is emitted until the object is switched on; the popup
        // receives the list for that.
        object->SetActive(false);
        confetti.emplace_back(object);
    }
    return confetti;
}

// Shared by both tap-to-collect popups, so TPopup must have all the fields set below. The caller
// holds the BuildScope and gets the popup as the result and the root through `rootOut`.
template <class TPopup>
TPopup* BuildTapToCollect(Transform* parent, const std::string& name, const Look& look,
                          GameObject*& rootOut) {
    Frame frame = MakeFrame(name, parent, look);
    Text* subtitle =
        Label("Subtitle", frame.panel, "", 28, Vec2(420, 44), kSubtitleAt, Color::White(), false);
    // Empty and hidden until there is a subtitle to show. A ribbon subtitle uses the holder made
    // next instead, which starts without children.
    subtitle->gameObject()->SetActive(false);
    Engine::RectTransform* ribbonRoot =
        UiFactory::CreateRect("RibbonRoot", frame.panel, Vec2(380, 70), kRibbonAt);
    UI::GenericRewardsView* row = MakeRow(frame);
    std::vector<Engine::Ref<GameObject>> confetti = MakeConfetti(frame.content);
    Text* hint = Label(CollectPopupNames::TapToCollectHint, frame.content, "TAP TO COLLECT", 36,
                       Vec2(460, 90), kHintAt, Color::White(), true);
    Pulse(hint->gameObject(), 1.1f, 0.6f);

    // Made by the factory directly and not by MakeButton, which would add button art and derive a
    // font size of 0 from the empty size. Stretch then gives it the root's full area.
    Button* touch = UiFactory::CreateButton(CollectPopupNames::TapToCollectButton, frame.root->transform(),
                                            Vec2(), "", Color(0, 0, 0, 0));
    UiFactory::Stretch(*touch->gameObject()->rectTransform());
    // Must come after the tap area: both are children of the root, and the later one wins the
    // presses where they overlap. The button is left active here; hiding it is up to the popup.
    Button* close = MakeCloseButton(frame);

    // The component is added once all its parts exist, and its fields are filled right after,
    // while the caller's BuildScope is still open.
    auto* popup = frame.root->AddComponent<TPopup>();
    popup->animator = frame.animator;
    popup->closeButton = close;
    popup->rewardsLayer = row;
    popup->title = frame.title;
    popup->titleBack = frame.titleBack;
    popup->subtitle = subtitle;
    popup->tint = frame.tint;
    popup->confetti = std::move(confetti);
    popup->subtitleRibbonRoot = ribbonRoot;
    popup->subtitleRibbonPath = CollectPopupPaths::CovelRibbon;
    popup->touchArea = touch;
    popup->hint = hint;
    rootOut = frame.root;
    return popup;
}

GameObject* BuildTapToCollectPopup(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = nullptr;
    BuildTapToCollect<TapToCollectPopup>(
        parent, "TapToCollectPopup",
        Look{"Congratulations!", Color(0.24f, 0.12f, 0.42f, 1), Color(1, 0.78f, 0.35f, 0.3f)}, root);
    return root;
}

GameObject* BuildSuperNewCovelRewards(Transform* parent) {
    // The scope stays open until the return, so it covers the holder added below as well as the
    // shared part.
    Engine::SceneManager::BuildScope build;
    GameObject* root = nullptr;
    auto* popup = BuildTapToCollect<SuperNewCovelRewards>(
        parent, "SuperNewCovelRewards",
        Look{"Covel Complete!", Color(0.36f, 0.16f, 0.3f, 1), Color(1, 0.6f, 0.9f, 0.4f)}, root);
    // Behind the panel's texts and row, over the panel itself.
    Engine::RectTransform* holder = UiFactory::CreateRect(
        "GraphicsHolder", popup->rewardsLayer->transform()->parent(), kPanelSize, Vec2());
    // Created last, the holder would cover the title, the subtitle and the row. As first child of
    // the panel it is drawn before them. The panel is reached through the row's parent, since
    // BuildTapToCollect does not hand out its Frame.
    holder->SetSiblingIndex(0);
    popup->graphicsHolder = holder;
    return root;
}

// The popups with a claim button: a frame, the row, a message line and the button.
struct ClaimFrame {
    Frame frame;
    UI::GenericRewardsView* row = nullptr;
    Text* message = nullptr;
    Button* claim = nullptr;
    Button* close = nullptr;
};

ClaimFrame MakeClaimFrame(Transform* parent, const std::string& name, const Look& look,
                          const std::string& message, const std::string& claimLabel) {
    ClaimFrame made;
    made.frame = MakeFrame(name, parent, look);
    made.row = MakeRow(made.frame);
    // Five units higher than in the tap-to-collect popups, to make room for the claim button: the
    // row's lower edge goes from -120 to -115, and the button, centred at -152 and 76 high, has
    // its top at -114.
    made.row->gameObject()->rectTransform()->set_anchoredPosition(kRowAt + Vec2(0, 5));
    // Takes the place the subtitle has in the other popups, in a box of 62 instead of 44 so that
    // two lines fit, such as the economy popup's default message.
    made.message =
        Label("Message", made.frame.panel, message, 24, Vec2(420, 62), kSubtitleAt, Color::White(), false);
    // Belongs to the panel, so unlike the close button it scales with the content.
    made.claim = MakeButton(CollectPopupNames::ClaimButton, made.frame.panel, claimLabel, Vec2(220, 76),
                            kFooterAt, kButtonGreen);
    made.close = MakeCloseButton(made.frame);
    return made;
}

GameObject* BuildClaimableRewardsPopup(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    ClaimFrame made =
        MakeClaimFrame(parent, "ClaimableRewardsPopup",
                       Look{"Rewards Waiting!", Color(0.14f, 0.2f, 0.42f, 1), Color(0.45f, 0.75f, 1, 0.35f)},
                       "They are all yours.", "CLAIM");
    // This popup is given the claim button itself, so no click handler is added here, in contrast
    // to the economy-change popup.
    auto* popup = made.frame.root->AddComponent<ClaimableRewardsPopup>();
    popup->animator = made.frame.animator;
    popup->closeButton = made.close;
    popup->rewardLayer = made.row;
    popup->claimButton = made.claim;
    popup->message = made.message;
    return made.frame.root;
}

GameObject* BuildEconomyChangePopup(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    ClaimFrame made =
        MakeClaimFrame(parent, "EconomyChangePopup",
                       Look{"Good News!", Color(0.12f, 0.3f, 0.26f, 1), Color(0.5f, 1, 0.7f, 0.3f)},
                       "Prices have changed.\nHere is a gift for you!", "COLLECT");
    // The screen's name and type are set inside the same scope that creates the component, before
    // the popup component joins it on the root.
    auto* screen = made.frame.root->AddComponent<Analytics::Utils::ScreenBehaviour>();
    screen->screen = Analytics::ScreenNames::EconomyChange;
    screen->screenType = Analytics::Events::ScreenType::Popup;
    auto* popup = made.frame.root->AddComponent<EconomyChangePopup>();
    popup->animator = made.frame.animator;
    popup->closeButton = made.close;
    popup->rewardsView = made.row;
    popup->message = made.message;
    // The popup gets no reference to the claim button, so the click is wired here. The handler
    // holds a Ref instead of a plain pointer: a click that arrives after the popup is destroyed
    // finds null and does nothing.
    made.claim->onClick.Add([self = Engine::Ref<EconomyChangePopup>(popup)] {
        if (EconomyChangePopup* shown = self.Get()) {
            shown->Claim();
        }
    });
    return made.frame.root;
}

// A red banner with folded ends and one label, which the popup fills with its ribbon subtitle.
GameObject* BuildCovelRibbon(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = GameObject::CreateUI("CovelRibbon", parent);
    root->rectTransform()->set_sizeDelta(Vec2(380, 64));
    const Color fold(0.55f, 0.1f, 0.16f, 1);
    // The tails come first so that the band covers their inner ends. Each spans 150 to 210 from
    // the centre and the band reaches 170, so 20 units are hidden and 40 show. Sitting 10 lower,
    // they also peek out 5 units below the band, which gives the folded look.
    Picture("TailLeft", root->transform(), Vec2(60, 48), Vec2(-180, -10), fold);
    Picture("TailRight", root->transform(), Vec2(60, 48), Vec2(180, -10), fold);
    Picture("Band", root->transform(), Vec2(340, 58), Vec2(), Color(0.86f, 0.2f, 0.28f, 1),
            CollectPopupArt::Ribbon);
    // The banner's only text, so it can be found by type without knowing its name.
    Label("Text", root->transform(), "", 28, Vec2(320, 54), Vec2(), Color::White(), true);
    return root;
}

}  // namespace

void RegisterCollectPopupTemplates(Engine::TemplateRegistry& registry) {
    registry.Register(CollectPopupPaths::TapToCollectPopup, BuildTapToCollectPopup);
    registry.Register(CollectPopupPaths::SuperNewCovelRewards, BuildSuperNewCovelRewards);
    registry.Register(CollectPopupPaths::ClaimableRewardsPopup, BuildClaimableRewardsPopup);
    registry.Register(CollectPopupPaths::EconomyChangePopup, BuildEconomyChangePopup);
    // Not a popup: the tap-to-collect popups carry this path in `subtitleRibbonPath`, so the two
    // uses of the constant must stay the same.
    registry.Register(CollectPopupPaths::CovelRibbon, BuildCovelRibbon);
}

}  // namespace Tovu::Rewards
