/*
 * Builds the attack popups in code and registers a builder for each under its resource path.
 * Registering makes no objects: a builder runs when its path is instantiated, makes the object
 * tree through the shared helpers, adds the popup component to the root and hands it the parts it
 * works with. Summaries, lists and notices have one templated builder each, and all three start
 * from MakeFrame. Art is looked up in the shared asset database at build time, so a picture
 * registered later does not reach a popup already built. Only the summaries use the wiring.
 */
#include "covel/attackpopups/AttackPopupTemplates.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/images/RemoteImageView.h"
#include "core/views/NumberRunner.h"
#include "covel/attackpopups/AttackListPopup.h"
#include "covel/attackpopups/BlockAttackSummaryPopup.h"
#include "covel/attackpopups/NoTargetsPopup.h"
#include "covel/attackpopups/RegularAttackSummaryPopup.h"
#include "covel/attackpopups/RevengeListPopup.h"
#include "covel/attackpopups/SuperAttackSummaryPopup.h"
#include "covel/attackpopups/SuperBlockAttackSummaryPopup.h"
#include "covel/attackpopups/TargetAttackRow.h"
#include "covel/attackpopups/TargetProtectedPopup.h"
#include "engine/base/Math.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "server/dictionary/DictionaryTextItem.h"

namespace Tovu::Covel {

using Engine::Button;
using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::RectTransform;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// The pictures these popups are drawn with, by resource path.
struct Art {
    static constexpr const char* Panel = "Art/Popups/CollectPanel";
    static constexpr const char* Ribbon = "Art/Popups/Ribbon";
    static constexpr const char* Button = "Art/Popups/Button";
    static constexpr const char* Coin = "Art/Icons/Coin";
    static constexpr const char* Shield = "Art/Icons/Shield";
    static constexpr const char* Brag = "Art/Buttons/Brag";
    static constexpr const char* PlayerFrame = "Art/Transitions/PlayerFrame";
    static constexpr const char* BombBurst = "Art/AttackPopups/BombBurst";
    static constexpr const char* TripleBomb = "Art/AttackPopups/TripleBomb";
    static constexpr const char* DefenderBear = "Art/AttackPopups/DefenderBear";
    static constexpr const char* MultiplierBadge = "Art/AttackPopups/MultiplierBadge";
    static constexpr const char* AmountPlate = "Art/AttackPopups/AmountPlate";
    static constexpr const char* RowCard = "Art/AttackPopups/RowCard";
    static constexpr const char* XpStar = "Art/AttackPopups/XpStar";
    static constexpr const char* EmptyPlot = "Art/AttackPopups/EmptyPlot";
};

const Color kGold(1, 0.84f, 0.3f, 1);
const Color kCream(1, 0.97f, 0.88f, 1);
const Color kInk(0.16f, 0.12f, 0.25f, 1);
const Color kShadow(0.1f, 0.05f, 0.16f, 0.85f);
const Color kCollectGreen(0.36f, 0.8f, 0.36f, 1);
const Color kCloseRed(0.86f, 0.3f, 0.3f, 1);
const Color kTransparent(0, 0, 0, 0);

constexpr Vec2 kSummaryPanel(460, 470);
constexpr Vec2 kListPanel(470, 720);
constexpr Vec2 kNoticePanel(440, 360);
// Both the card's own size and the size its layout element reports to the column, so the two
// agree.
constexpr Vec2 kRowSize(420, 96);
constexpr float kRowSpacing = 10;

// The picture at `path`; null (the image then draws as a box of its colour) when the resources have none.
std::shared_ptr<Engine::Sprite> LoadArt(const std::string& path) {
    Engine::AssetDatabase& assets = Engine::AssetDatabase::Shared();
    // Checked before loading, so that a missing picture quietly gives null.
    if (!assets.Has(path)) {
        return nullptr;
    }
    std::shared_ptr<Engine::Object> asset = assets.Load(path);
    if (auto sprite = std::dynamic_pointer_cast<Engine::Sprite>(asset)) {
        return sprite;
    }
    // A bare texture is wrapped in a new sprite at each call; one without width or height counts
    // as no picture.
    if (auto texture = std::dynamic_pointer_cast<Engine::Texture2D>(asset);
        texture != nullptr && texture->width() > 0 && texture->height() > 0) {
        return Engine::Sprite::Create(texture, texture->name());
    }
    return nullptr;
}

Image* Picture(const std::string& name, Transform* parent, Vec2 size, Vec2 at, Color color, const char* art) {
    Image* image = UiFactory::CreateImage(name, parent, size, color, LoadArt(art));
    image->rectTransform()->set_anchoredPosition(at);
    // Decoration must not catch presses meant for a button or a scroll area under it.
    image->set_raycastTarget(false);
    return image;
}

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box,
            Vec2 at, Color color, bool bold = true) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->set_alignment(Engine::TextAnchor::MiddleCenter);
    label->rectTransform()->set_anchoredPosition(at);
    label->set_color(color);
    label->set_bold(bold);
    label->set_raycastTarget(false);
    return label;
}

Button* MakeButton(const std::string& name, Transform* parent, const std::string& label, Vec2 size, Vec2 at,
                   Color color, const char* art, Color labelColor = Color::White()) {
    Button* button = UiFactory::CreateButton(name, parent, size, label, color);
    button->gameObject()->rectTransform()->set_anchoredPosition(at);
    // Without the picture the button keeps the look the factory gave it.
    if (std::shared_ptr<Engine::Sprite> sprite = LoadArt(art)) {
        button->GetComponent<Image>()->set_sprite(std::move(sprite));
    }
    if (Text* text = button->GetComponentInChildren<Text>()) {
        text->set_bold(true);
        // The label scales with the button's height: 76 gives 31.92 and 58 gives 24.36.
        text->set_fontSize(size.y * 0.42f);
        text->set_color(labelColor);
    }
    return button;
}

// A one-off pop of the object's scale as it first shows, or a slow breathing of it.
void PopIn(GameObject* object) {
    auto* pop = object->AddComponent<Engine::TweenAnimation>();
    pop->property = Engine::TweenProperty::LocalScale;
    // The object starts at 0.6 of its size, and OutBack carries it slightly past 1 before it
    // settles.
    pop->useFrom = true;
    pop->from = Vec3(0.6f, 0.6f, 1);
    pop->to = Vec3(1, 1, 1);
    pop->duration = 0.3f;
    pop->ease = Engine::Ease::OutBack;
}
void Breathe(GameObject* object, float to, float seconds) {
    auto* pulse = object->AddComponent<Engine::TweenAnimation>();
    pulse->property = Engine::TweenProperty::LocalScale;
    pulse->useFrom = true;
    pulse->from = Vec3(1, 1, 1);
    pulse->to = Vec3(to, to, 1);
    pulse->duration = seconds;
    // -1 loops without end and Yoyo runs back the same way, so a full breath takes twice the given
    // seconds: 0.9 gives 1.8.
    pulse->loops = -1;
    pulse->loopType = Engine::LoopType::Yoyo;
    pulse->ease = Engine::Ease::InOutSine;
}

// Lets the text's format come from the text table; the authored text stands in without one.
void FromTable(Text* text, const AttackPopupsWiring& wiring, const char* key) {
    auto* item = text->gameObject()->AddComponent<Dictionary::DictionaryTextItem>();
    // The table item works on the text of its own object, by the shared context and the given key.
    item->uiText = text;
    item->config = wiring.texts;
    item->contextId = AttackPopupTexts::Context;
    item->key = key;
}

// The root filling the parent (blocking presses to what lies below), the panel in the middle popping in,
// and the ribbon at its top.
struct Frame {
    GameObject* root = nullptr;
    Transform* panel = nullptr;
    Text* ribbonText = nullptr;
};

Frame MakeFrame(const std::string& name, Transform* parent, Vec2 panelSize, Color panelColor,
                Color ribbonColor, const std::string& title, bool titleShadow = true) {
    Frame frame;
    frame.root = GameObject::CreateUI(name, parent);
    UiFactory::Stretch(*frame.root->rectTransform());
    // Invisible at alpha 0, but unlike the images from Picture it keeps its raycast target, which
    // is how it stops presses from reaching what lies below.
    frame.root->AddComponent<Image>()->set_color(kTransparent);
    // The gold rim is 16 larger than the panel in both directions, so 8 shows on every side. The
    // panel is its child, so scaling the rim pops the panel and its contents together.
    Image* rim = Picture("Rim", frame.root->transform(), panelSize + Vec2(16, 16), Vec2(), kGold, Art::Panel);
    PopIn(rim->gameObject());
    frame.panel = Picture("Panel", rim->transform(), panelSize, Vec2(), panelColor, Art::Panel)->transform();
    // Measured from the panel's centre, 6 below its top edge: a height of 470 gives y = 229, and
    // 360 gives 174.
    const Vec2 ribbonAt(0, panelSize.y / 2 - 6);
    Picture("Ribbon", frame.panel, Vec2(panelSize.x - 10, 74), ribbonAt, ribbonColor, Art::Ribbon);
    // A title that code fills would leave its shadow behind with the authored text.
    if (titleShadow) {
        // Made before the title, so it is drawn under it, 2 to the right and 2 down.
        Label("RibbonShadow", frame.panel, title, 30, Vec2(panelSize.x - 80, 50), ribbonAt + Vec2(2, -2),
              kShadow);
    }
    frame.ribbonText =
        Label("RibbonText", frame.panel, title, 30, Vec2(panelSize.x - 80, 50), ribbonAt, kCream);
    return frame;
}

// ---- The summaries.

enum class SummaryKind { Regular, Super, Block, SuperBlock };

struct SummaryLook {
    Color panel;
    Color ribbon;
    const char* mascot;
    bool shieldOverAmount;
};

SummaryLook LookOf(SummaryKind kind) {
    switch (kind) {
        case SummaryKind::Regular:
            return {Color(1, 0.93f, 0.86f, 1), Color(0.9f, 0.32f, 0.28f, 1), Art::BombBurst, false};
        case SummaryKind::Super:
            return {Color(0.98f, 0.82f, 0.62f, 1), Color(0.86f, 0.16f, 0.5f, 1), Art::TripleBomb, false};
        case SummaryKind::Block:
            return {Color(0.86f, 0.9f, 1, 1), Color(0.42f, 0.36f, 0.9f, 1), Art::BombBurst, true};
        case SummaryKind::SuperBlock:
            return {Color(0.8f, 0.86f, 1, 1), Color(0.22f, 0.42f, 0.92f, 1), Art::DefenderBear, true};
    }
    // Reached only by a value outside the enum; the switch covers all the named kinds.
    return {};
}

template <class Popup>
GameObject* BuildSummary(Transform* parent, const std::string& name, SummaryKind kind,
                         const AttackPopupsWiring& wiring) {
    Engine::SceneManager::BuildScope build;
    const SummaryLook look = LookOf(kind);
    // The authored title is a format to be filled later, so the frame gets no shadow copy of it.
    Frame frame =
        MakeFrame(name, parent, kSummaryPanel, look.panel, look.ribbon, AttackPopupTexts::TitleFormat, false);
    frame.ribbonText->gameObject()->set_name(AttackPopupNames::WinTitle);
    FromTable(frame.ribbonText, wiring, AttackPopupTexts::TitleKey);
    Transform* panel = frame.panel;

    Image* mascot = Picture("Mascot", panel, Vec2(190, 190), Vec2(0, 90), Color::White(), look.mascot);
    Breathe(mascot->gameObject(), 1.05f, 0.9f);

    // The coin, number and shield are children of the plate and are placed from its centre. The
    // coin's left edge at -138 - 35 = -173 hangs 8 past the plate's at -165.
    Transform* amountRow =
        Picture("AmountPlate", panel, Vec2(330, 78), Vec2(0, -40), Color::White(), Art::AmountPlate)
            ->transform();
    Picture("Coin", amountRow, Vec2(70, 70), Vec2(-138, 2), Color::White(), Art::Coin);
    Text* amount = Label(AttackPopupNames::WinAmount, amountRow, "0", 46, Vec2(240, 64), Vec2(24, 0), kGold);
    auto* runner = amount->gameObject()->AddComponent<UI::NumberRunner>();
    runner->uiText = amount;
    runner->animationTime = AttackSummaryPopup::kCountTime;
    if (look.shieldOverAmount) {
        Image* shield =
            Picture("Shield", amountRow, Vec2(84, 84), Vec2(178, 14), Color::White(), Art::Shield);
        Breathe(shield->gameObject(), 1.08f, 0.7f);
    }

    // x is 230 - 40 = 190, so the 104-wide badge ends at 242, 12 past the panel's right edge.
    Image* badge = Picture(AttackPopupNames::BetMultiplier, panel, Vec2(104, 104),
                           Vec2(kSummaryPanel.x / 2 - 40, 130), Color::White(), Art::MultiplierBadge);
    Text* badgeText = Label(AttackPopupNames::BetMultiplierText, badge->transform(),
                            AttackPopupTexts::MultiplierFormat, 34, Vec2(90, 50), Vec2(0, 2), kCream);
    FromTable(badgeText, wiring, AttackPopupTexts::MultiplierKey);
    // Starts hidden, so the unfilled format text is not seen; the popup holds this object as
    // betMultiplier.
    badge->gameObject()->SetActive(false);

    // One parent for both buttons, so a single SetActive shows or hides them together.
    RectTransform* buttons =
        UiFactory::CreateRect(AttackPopupNames::ButtonLayout, panel, Vec2(420, 160), Vec2(0, -160));
    Button* collect = MakeButton(AttackPopupNames::CloseButton, buttons, "COLLECT", Vec2(230, 76),
                                 Vec2(0, 20), kCollectGreen, Art::Button);
    // Collect spans y from 58 to -18 and brag from -21 down to -83, which leaves a gap of 3.
    Button* brag = MakeButton(AttackPopupNames::BragButton, buttons, "", Vec2(170, 62), Vec2(0, -52),
                              Color::White(), Art::Brag);
    // The buttons start hidden, so they cannot be pressed until the layout is switched on.
    buttons->gameObject()->SetActive(false);

    auto* popup = frame.root->AddComponent<Popup>();
    popup->winAmountText = runner;
    popup->winTitle = frame.ribbonText;
    popup->buttonLayout = buttons->gameObject();
    popup->bragButton = brag->gameObject();
    popup->betMultiplierText = badgeText;
    popup->betMultiplier = badge->gameObject();
    popup->bragEvent = wiring.bragEvent;
    // Collect is the popup's close button; a summary has no separate X.
    popup->closeButton = collect;
    return frame.root;
}

template <class Popup>
void RegisterSummary(Engine::TemplateRegistry& registry, const char* path, const char* name, SummaryKind kind,
                     const AttackPopupsWiring& wiring) {
    // The wiring and the name are captured by value, because the builder is kept and may run after
    // the caller's own objects are gone.
    registry.Register(path, [wiring, name = std::string(name), kind](Transform* p) {
        return BuildSummary<Popup>(p, name, kind, wiring);
    });
}

// ---- The lists.

GameObject* BuildRow(Transform* parent) {
    Engine::SceneManager::BuildScope build;
    Image* card = UiFactory::CreateImage("TargetRow", parent, kRowSize, Color(1, 0.96f, 0.9f, 1),
                                         LoadArt(Art::RowCard));
    // The column sets each row's height from this preferred height, while the width stays the
    // card's own, as the column does not control it.
    auto* size = card->gameObject()->AddComponent<Engine::LayoutElement>();
    size->set_preferredHeight(kRowSize.y);
    size->set_preferredWidth(kRowSize.x);
    Transform* row = card->transform();

    // x is -210 + 50 = -160, so the 76-wide picture starts at -198, 12 inside the card's left
    // edge.
    Image* avatar = Picture("ProfileImage", row, Vec2(76, 76), Vec2(-kRowSize.x / 2 + 50, 0), Color::White(),
                            Art::PlayerFrame);
    auto* remote = avatar->gameObject()->AddComponent<Core::UI::RemoteImageView>();
    remote->img = avatar;
    // The same picture as the avatar's first sprite, so falling back to it changes nothing on
    // screen.
    remote->placeholder = LoadArt(Art::PlayerFrame);

    // Left-aligned text starts at its box's edge: the name at -105, close to the star's left edge
    // at -103, and the experience at -70, 7 after the star's right edge.
    Text* name = Label("TargetName", row, "", 26, Vec2(190, 36), Vec2(-10, 16), kInk);
    name->set_alignment(Engine::TextAnchor::MiddleLeft);
    Picture("XpStar", row, Vec2(26, 26), Vec2(-90, -20), Color::White(), Art::XpStar);
    Text* xp =
        Label("TargetXP", row, "0", 20, Vec2(150, 28), Vec2(5, -20), Color(0.45f, 0.35f, 0.55f, 1), false);
    xp->set_alignment(Engine::TextAnchor::MiddleLeft);

    Button* action = MakeButton("ActionButton", row, "ATTACK", Vec2(150, 58), Vec2(kRowSize.x / 2 - 86, 0),
                                Color::White(), Art::Button, kInk);

    // Sits on the card, the root that is returned, because AttackListPopup looks for the row on
    // that very object.
    auto* target = card->gameObject()->AddComponent<TargetAttackRow>();
    target->profileImage = remote;
    target->targetName = name;
    target->targetXP = xp;
    // The label made by MakeButton, so the row can replace the authored "ATTACK".
    target->buttonText = action->GetComponentInChildren<Text>();
    target->actionButton = action;
    return card->gameObject();
}

template <class Popup>
GameObject* BuildList(Transform* parent, const std::string& name, const std::string& title, Color ribbon) {
    Engine::SceneManager::BuildScope build;
    Frame frame = MakeFrame(name, parent, kListPanel, Color(0.93f, 0.9f, 1, 1), ribbon, title);
    Transform* panel = frame.panel;

    // The size is 436 by 570: the row width plus 8 on each side, and the panel height less 150.
    // Centred at -30 it reaches from 255 to -315, leaving 105 above for the ribbon and 45 below.
    Image* viewport = UiFactory::CreateImage("Viewport", panel, Vec2(kRowSize.x + 16, kListPanel.y - 150),
                                             Color(0.3f, 0.22f, 0.45f, 0.25f));
    viewport->rectTransform()->set_anchoredPosition(Vec2(0, -30));
    viewport->gameObject()->AddComponent<Engine::RectMask2D>();
    auto* scroll = viewport->gameObject()->AddComponent<Engine::ScrollRect>();

    GameObject* contentObject = GameObject::CreateUI(AttackPopupNames::Content, viewport->transform());
    RectTransform* content = contentObject->rectTransform();
    // Anchored along the viewport's top edge with the pivot there too, so the content keeps its
    // top in place and grows downwards. The zero size delta makes it as wide as the viewport.
    content->set_anchorMin(Vec2(0, 1));
    content->set_anchorMax(Vec2(1, 1));
    content->set_pivot(Vec2(0.5f, 1));
    content->set_sizeDelta(Vec2(0, 0));
    content->set_anchoredPosition(Vec2(0, 0));
    auto* column = contentObject->AddComponent<Engine::VerticalLayoutGroup>();
    column->set_spacing(kRowSpacing);
    // 8 on the left and right of 436 leaves exactly the 420 of a row.
    column->set_padding(Engine::RectOffset{8, 8, 8, 8});
    column->set_childAlignment(Engine::TextAnchor::UpperCenter);
    column->set_childControlWidth(false);
    column->set_childControlHeight(true);
    column->set_childForceExpandWidth(false);
    column->set_childForceExpandHeight(false);
    // The content takes the height of its rows: 3 need 16 + 3 * 96 + 2 * 10 = 324 and fit in 570,
    // while 6 need 16 + 576 + 50 = 642 and scroll. Without the fitter the height would stay 0.
    contentObject->AddComponent<Engine::ContentSizeFitter>()->set_verticalFit(
        Engine::ContentSizeFitter::FitMode::PreferredSize);
    scroll->set_content(content);
    scroll->set_horizontal(false);
    scroll->set_movementType(Engine::ScrollRect::MovementType::Elastic);

    // A child of the root, not of the panel, so it takes no part in the pop; made after the rim,
    // it is drawn over the panel's corner.
    Button* close = MakeButton(AttackPopupNames::CloseButton, frame.root->transform(), "X", Vec2(64, 64),
                               Vec2(kListPanel.x / 2 - 6, kListPanel.y / 2 - 6), kCloseRed, Art::Button);

    auto* popup = frame.root->AddComponent<Popup>();
    popup->content = content;
    // Handed over as a function, called once per player. inviteRow is left unset, so these lists
    // end with the players.
    popup->rowTemplate = BuildRow;
    popup->closeButton = close;
    return frame.root;
}

// ---- The notices.

template <class Popup>
GameObject* BuildNotice(Transform* parent, const std::string& name, const std::string& title,
                        const std::string& message, const char* icon, Color ribbon) {
    Engine::SceneManager::BuildScope build;
    Frame frame = MakeFrame(name, parent, kNoticePanel, Color(1, 0.95f, 0.88f, 1), ribbon, title);
    Image* picture = Picture("Icon", frame.panel, Vec2(120, 120), Vec2(0, 78), Color::White(), icon);
    Breathe(picture->gameObject(), 1.05f, 0.9f);
    Text* text =
        Label(AttackPopupNames::Message, frame.panel, message, 26, Vec2(380, 90), Vec2(0, -40), kInk);
    text->set_wordWrapping(true);
    // y is -180 + 56 = -124, so the 72-high button ends at -160, 20 above the panel's bottom edge.
    Button* ok = MakeButton(AttackPopupNames::CloseButton, frame.panel, "OK", Vec2(190, 72),
                            Vec2(0, -kNoticePanel.y / 2 + 56), kCollectGreen, Art::Button);
    auto* popup = frame.root->AddComponent<Popup>();
    popup->closeButton = ok;
    return frame.root;
}

}  // namespace

// Each summary builder keeps its own copy of the wiring, so it must be filled in before this call;
// assigning a member of the caller's struct afterwards does not reach the builders.
void RegisterAttackPopupTemplates(const AttackPopupsWiring& wiring, Engine::TemplateRegistry& registry) {
    RegisterSummary<RegularAttackSummaryPopup>(registry, AttackPopupPaths::RegularAttackSummaryPopup,
                                               "RegularAttackSummaryPopup", SummaryKind::Regular, wiring);
    RegisterSummary<SuperAttackSummaryPopup>(registry, AttackPopupPaths::SuperAttackSummaryPopup,
                                             "SuperAttackSummaryPopup", SummaryKind::Super, wiring);
    RegisterSummary<BlockAttackSummaryPopup>(registry, AttackPopupPaths::BlockAttackSummaryPopup,
                                             "BlockAttackSummaryPopup", SummaryKind::Block, wiring);
    RegisterSummary<SuperBlockAttackSummaryPopup>(registry, AttackPopupPaths::SuperBlockAttackSummaryPopup,
                                                  "SuperBlockAttackSummaryPopup", SummaryKind::SuperBlock,
                                                  wiring);
    // The list and notice builders capture nothing: their texts and colours are fixed here.
    registry.Register(AttackPopupPaths::AttackListPopup, [](Transform* p) {
        return BuildList<AttackListPopup>(p, "AttackListPopup", "ATTACK A FRIEND",
                                          Color(0.9f, 0.32f, 0.28f, 1));
    });
    registry.Register(AttackPopupPaths::RevengeListPopup, [](Transform* p) {
        return BuildList<RevengeListPopup>(p, "RevengeListPopup", "REVENGE", Color(0.55f, 0.2f, 0.7f, 1));
    });
    registry.Register(AttackPopupPaths::NoTargetsPopup, [](Transform* p) {
        return BuildNotice<NoTargetsPopup>(p, "NoTargetsPopup", "NO TARGETS",
                                           "No buildings to attack here! Choose someone else.",
                                           Art::EmptyPlot, Color(0.95f, 0.55f, 0.2f, 1));
    });
    registry.Register(AttackPopupPaths::TargetProtectedPopup, [](Transform* p) {
        return BuildNotice<TargetProtectedPopup>(p, "TargetProtectedPopup", "PROTECTED",
                                                 "This player is protected! Choose someone else.",
                                                 Art::Shield, Color(0.42f, 0.36f, 0.9f, 1));
    });
}

}  // namespace Tovu::Covel
