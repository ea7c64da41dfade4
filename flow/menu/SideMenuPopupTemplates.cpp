/*
 * Builds the side menu, its rows, the settings popup and the guest profile editor in code, and
 * registers a builder for each under its template path. A builder first creates the visible
 * objects, then adds the controlling component and hands it those objects along with the shared
 * assets. The BuildScope opened at the top of each builder keeps the new components from waking at
 * least until the builder returns, so their fields are set by then. Menu rows are a template of
 * their own, which the menu refers to by path.
 */
#include "flow/menu/SideMenuPopupTemplates.h"

#include <string>
#include <utility>

#include "core/analytics/ScreenNames.h"
#include "core/popups/PlaceholderPopupArt.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "flow/menu/AvatarSelection.h"
#include "flow/menu/EditGuestPopup.h"
#include "flow/menu/NameView.h"
#include "flow/menu/SettingsPopup.h"
#include "flow/menu/SideMenuIpadFix.h"
#include "flow/menu/SideMenuItemView.h"

namespace Tovu::SideMenu {

using Engine::Button;
using Engine::Color;
using Engine::GameObject;
using Engine::Image;
using Engine::Text;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;

namespace {

using namespace UI::PlaceholderPopupArt;

const Color kBackdrop(0, 0, 0, 0.55f);
const Color kMenuPanel(0.16f, 0.12f, 0.3f, 1);
const Color kHeader(0.28f, 0.2f, 0.48f, 1);
const Color kRow(0.36f, 0.28f, 0.6f, 1);
const Color kIcon(0.98f, 0.78f, 0.25f, 1);
const Color kBadge(0.86f, 0.2f, 0.22f, 1);
const Color kShadow(0, 0, 0, 0.5f);
const Color kToggleOff(0.35f, 0.35f, 0.4f, 1);
const Color kToggleOn(0.3f, 0.8f, 0.4f, 1);
const Color kField(0.95f, 0.95f, 0.98f, 1);
// Both the panel's width and the distance it starts off to the right, so a new value keeps the
// slide starting just out of view.
constexpr float kMenuWidth = 380;
constexpr float kSlideSeconds = 0.25f;
constexpr Vec2 kRowSize(340, 64);
constexpr Vec2 kSettingsPanelSize(460, 660);
constexpr Vec2 kGuestPanelSize(460, 560);

Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box,
            Vec2 at, Engine::TextAnchor alignment = Engine::TextAnchor::MiddleCenter) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->set_alignment(alignment);
    label->rectTransform()->set_anchoredPosition(at);
    return label;
}

// Places a 56 by 56 button 36 in from the panel's top right corner on both axes, measured from the
// panel's centre to the button's centre. For the 460 by 660 settings panel that is (194, 294),
// which leaves 8 between the button's edges and the panel's.
Button* CloseX(const std::string& name, Transform* panel, Vec2 panelSize) {
    return MakeButton(name, panel, "X", Vec2(56, 56), Vec2(panelSize.x / 2 - 36, panelSize.y / 2 - 36),
                      kSecondButton);
}

// Makes a row with blank texts; SideMenuItemView::Set and SetBadge fill them in later. The button
// must sit on the root, because the view looks for it on its own object when it wakes.
GameObject* BuildRow(Transform* parent, const std::shared_ptr<Dictionary::DictionaryConfig>& texts) {
    Engine::SceneManager::BuildScope build;
    Button* button = UiFactory::CreateButton("SideMenuRow", parent, kRowSize, {}, kRow);
    GameObject* root = button->gameObject();
    Image* icon = UiFactory::CreateImage("Icon", root->transform(), Vec2(48, 48), kIcon);
    // With a row 340 wide the icon's centre lands at -130, so the icon ends at -106 and the title
    // box, 220 wide around 10, starts at -100.
    icon->rectTransform()->set_anchoredPosition(Vec2(-kRowSize.x / 2 + 40, 0));
    const Vec2 titleBox(220, 48);
    // The shadow is created before the title so that the title draws on top of it, and sits 2 to
    // the right and 2 below.
    Text* shadow = Label("TitleShadow", root->transform(), "", 28, titleBox, Vec2(12, -2),
                         Engine::TextAnchor::MiddleLeft);
    shadow->set_color(kShadow);
    Text* title =
        Label("Title", root->transform(), "", 28, titleBox, Vec2(10, 0), Engine::TextAnchor::MiddleLeft);
    Image* badge = UiFactory::CreateImage("Badge", root->transform(), Vec2(40, 40), kBadge);
    badge->rectTransform()->set_anchoredPosition(Vec2(kRowSize.x / 2 - 32, 0));
    Text* badgeText = Label("BadgeText", badge->transform(), "", 22, Vec2(40, 40), Vec2());
    // Hidden from the start, so a row for which SetBadge is not called shows no empty badge.
    badge->gameObject()->SetActive(false);
    auto* view = root->AddComponent<SideMenuItemView>();
    view->badge = badge->gameObject();
    view->badgeText = badgeText;
    // Set writes the same string to every widget in this list; a shadow left out of it would stay
    // blank behind the title.
    view->title = {shadow, title};
    view->icon = icon;
    view->dictionaryConfig = texts;
    return root;
}

GameObject* BuildSideMenu(Transform* parent, const SideMenuTemplateAssets& assets) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("SideMenu", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::SideMenu);
    root->GetComponent<Image>()->set_color(kBackdrop);

    // The panel hugs the right edge at full height and slides in from beyond it.
    Image* panelImage = UiFactory::CreateImage("SideMenuPanel", root->transform(), Vec2(), kMenuPanel);
    Engine::RectTransform* panel = panelImage->rectTransform();
    // Anchored to both ends of the right edge, the panel is as tall as its parent with a height
    // delta of 0. With the pivot on its own right edge, an x position of 0 sits flush and 380 puts
    // its left edge exactly on the parent's right edge.
    panel->set_anchorMin(Vec2(1, 0));
    panel->set_anchorMax(Vec2(1, 1));
    panel->set_pivot(Vec2(1, 0.5f));
    panel->set_sizeDelta(Vec2(kMenuWidth, 0));
    panel->set_anchoredPosition(Vec2(kMenuWidth, 0));
    // This component reads the anchors when it wakes, so they have to be set by then: they are
    // what it restores when the wide layout is not in use. It leaves the width and the x position
    // alone, so the slide works in both layouts.
    panelImage->gameObject()->AddComponent<SideMenuIpadFix>();
    Engine::TransformTweens::AnchorPosX(panel, 0, kSlideSeconds);

    Transform* panelT = panel;
    Engine::RectTransform* header =
        UiFactory::CreateImage("Header", panelT, Vec2(kMenuWidth, 150), kHeader)->rectTransform();
    header->set_anchorMin(Vec2(0.5f, 1));
    header->set_anchorMax(Vec2(0.5f, 1));
    header->set_pivot(Vec2(0.5f, 1));
    header->set_anchoredPosition(Vec2());
    Text* playerName =
        Label("PlayerName", header, "", 30, Vec2(260, 44), Vec2(-40, 30), Engine::TextAnchor::MiddleLeft);
    playerName->gameObject()->AddComponent<NameView>()->userModel = assets.userModel;
    // Made without a caption of its own, since the separate label below is handed to the
    // controller as editProfileText.
    Button* editProfile = MakeButton("SideMenuEditProfileButton", header, {}, Vec2(200, 48), Vec2(-60, -30));
    Text* editCaption =
        Label("EditProfileText", editProfile->transform(), "Edit profile", 24, Vec2(200, 48), Vec2());
    Button* close = MakeButton("SideMenuCloseButton", header, "X", Vec2(56, 56),
                               Vec2(kMenuWidth / 2 - 40, 30), kSecondButton);

    Engine::RectTransform* content = UiFactory::CreateRect("Content", panelT, Vec2(kRowSize.x, 600));
    content->set_anchorMin(Vec2(0.5f, 1));
    content->set_anchorMax(Vec2(0.5f, 1));
    content->set_pivot(Vec2(0.5f, 1));
    // The header is 150 tall, so the list begins 20 below it. At 64 per row and 10 between, eight
    // rows take 582 of the 600 height.
    content->set_anchoredPosition(Vec2(0, -170));
    auto* layout = content->gameObject()->AddComponent<Engine::VerticalLayoutGroup>();
    layout->set_spacing(10);
    layout->set_childAlignment(Engine::TextAnchor::UpperCenter);

    // The y of 0 is provisional, as the loop below moves both buttons to the panel's bottom edge.
    // At x of -90 and 90 and 160 wide they span 340 together, the width of a row, with a gap of
    // 20.
    Button* store = MakeButton("SideMenuStoreButton", panelT, "Store", Vec2(160, 64), Vec2(-90, 0));
    Button* facebook = MakeButton("SideMenuConnectFacebookButton", panelT, "Connect", Vec2(160, 64),
                                  Vec2(90, 0), Color(0.23f, 0.35f, 0.6f, 1));
    for (Button* bottom : {store, facebook}) {
        Engine::RectTransform* rect = bottom->gameObject()->rectTransform();
        rect->set_anchorMin(Vec2(0.5f, 0));
        rect->set_anchorMax(Vec2(0.5f, 0));
        rect->set_anchoredPosition(Vec2(rect->anchoredPosition().x, 60));
    }

    auto* menu = root->AddComponent<SideMenuController>();
    menu->menuCommandsConfig = assets.menuCommands;
    menu->userModel = assets.userModel;
    menu->userGiftsModel = assets.userGiftsModel;
    // A template path and not an object: it must match the one the row builder is registered under
    // below.
    menu->rowTemplate = SideMenuPopupPaths::SideMenuRow;
    menu->dictionaryConfig = assets.texts;
    menu->content = content;
    menu->storeButton = store;
    menu->editProfileButton = editProfile;
    menu->connectToFacebookButton = facebook;
    menu->menuCloseButton = close;
    menu->editProfileText = editCaption->gameObject();
    return root;
}

// An on/off switch with its caption: a grey track that turns green with a knob while on.
Engine::Toggle* MakeSwitch(const std::string& name, Transform* panel, const std::string& caption, float y) {
    // The caption is a sibling with "Label" added to the name, so the plain name belongs to the
    // track, which carries the Toggle.
    Label(name + "Label", panel, caption, 28, Vec2(240, 48), Vec2(-80, y), Engine::TextAnchor::MiddleLeft);
    Image* track = UiFactory::CreateImage(name, panel, Vec2(96, 48), kToggleOff);
    track->rectTransform()->set_anchoredPosition(Vec2(140, y));
    Image* on = UiFactory::CreateImage("On", track->transform(), Vec2(96, 48), kToggleOn);
    // The knob is a child of the On image so that it belongs to the part shown while on; 24 right
    // of centre, it ends 4 short of the track's right edge.
    Image* knob = UiFactory::CreateImage("Knob", on->transform(), Vec2(40, 40), Color::White());
    knob->rectTransform()->set_anchoredPosition(Vec2(24, 0));
    auto* toggle = track->gameObject()->AddComponent<Engine::Toggle>();
    toggle->set_graphic(on);
    return toggle;
}

// The switches step down 70 at a time from 190 to -20, with the links in two rows at -100 and
// -170, so a further switch means moving the links down.
GameObject* BuildSettings(Transform* parent, const SideMenuTemplateAssets& assets) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("SettingsPopup", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::Settings);
    Image* panelImage = UiFactory::CreateImage("Panel", root->transform(), kSettingsPanelSize, kPanel);
    Transform* panel = panelImage->transform();
    Label("Title", panel, "Settings", 40, Vec2(360, 60), Vec2(0, 280));
    Engine::Toggle* sound = MakeSwitch("SettingsSoundToggle", panel, "Sound", 190);
    Engine::Toggle* music = MakeSwitch("SettingsMusicToggle", panel, "Music", 120);
    Engine::Toggle* notifications = MakeSwitch("SettingsNotificationsToggle", panel, "Notifications", 50);
    Engine::Toggle* raids = MakeSwitch("SettingsAttackNotificationsToggle", panel, "Attack alerts", -20);
    const Vec2 linkSize(130, 52);
    Button* facebook = MakeButton("SettingsFacebookButton", panel, "Facebook", linkSize, Vec2(-145, -100));
    Button* instagram = MakeButton("SettingsInstagramButton", panel, "Instagram", linkSize, Vec2(0, -100));
    Button* twitter = MakeButton("SettingsTwitterButton", panel, "Twitter", linkSize, Vec2(145, -100));
    Button* terms =
        MakeButton("SettingsTermsButton", panel, "Terms", linkSize, Vec2(-145, -170), kSecondButton);
    Button* privacy =
        MakeButton("SettingsPrivacyButton", panel, "Privacy", linkSize, Vec2(0, -170), kSecondButton);
    Button* support =
        MakeButton("SettingsSupportButton", panel, "Support", linkSize, Vec2(145, -170), kSecondButton);
    // The link captions fit their buttons.
    for (Button* link : {facebook, instagram, twitter, terms, privacy, support}) {
        if (Text* caption = link->GetComponentInChildren<Text>()) {
            caption->set_fontSize(22);
        }
    }
    Text* info = Label("InfoText", panel, "", 20, Vec2(420, 40), Vec2(0, -280));
    Button* close = CloseX("CloseButton", panel, kSettingsPanelSize);

    auto* popup = root->AddComponent<SettingsPopup>();
    popup->userModel = assets.userModel;
    popup->infoText = info;
    popup->userPrefs = assets.userPrefs;
    popup->soundToggle = sound;
    popup->musicToggle = music;
    popup->notificationsToggle = notifications;
    popup->lootAndAttackNotificationsToggle = raids;
    popup->webLinks = assets.webLinks;
    popup->facebookButton = facebook;
    popup->instagramButton = instagram;
    popup->twitterButton = twitter;
    popup->termsButton = terms;
    popup->privacyPolicyButton = privacy;
    popup->supportButton = support;
    popup->closeButton = close;
    return root;
}

GameObject* BuildEditGuest(Transform* parent, const SideMenuTemplateAssets& assets) {
    Engine::SceneManager::BuildScope build;
    GameObject* root = MakeRoot("EditGuestPopup", parent);
    ReportAsPopupScreen(root, Analytics::ScreenNames::ProfileEdit);
    Image* panelImage = UiFactory::CreateImage("Panel", root->transform(), kGuestPanelSize, kPanel);
    Transform* panel = panelImage->transform();
    Label("Title", panel, "Your profile", 40, Vec2(360, 60), Vec2(0, 230));

    Image* frame = UiFactory::CreateImage("AvatarFrame", panel, Vec2(168, 168), kIcon);
    frame->rectTransform()->set_anchoredPosition(Vec2(0, 90));
    Image* picture = UiFactory::CreateImage("Avatar", frame->transform(), Vec2(150, 150), Color::White());
    Button* prev = MakeButton("EditGuestPrevAvatarButton", panel, "<", Vec2(64, 64), Vec2(-140, 90));
    Button* next = MakeButton("EditGuestNextAvatarButton", panel, ">", Vec2(64, 64), Vec2(140, 90));

    Image* fieldImage = UiFactory::CreateImage("EditGuestNameField", panel, Vec2(360, 60), kField);
    fieldImage->rectTransform()->set_anchoredPosition(Vec2(0, -40));
    // The typed text and the hint share the same box and alignment, so the first letter typed
    // appears where the hint stood.
    Text* typed =
        Label("Text", fieldImage->transform(), "", 28, Vec2(340, 56), Vec2(), Engine::TextAnchor::MiddleLeft);
    typed->set_color(Color(0.1f, 0.1f, 0.15f, 1));
    Text* hint = Label("Placeholder", fieldImage->transform(), "Your name", 28, Vec2(340, 56), Vec2(),
                       Engine::TextAnchor::MiddleLeft);
    hint->set_color(Color(0.5f, 0.5f, 0.55f, 1));
    auto* field = fieldImage->gameObject()->AddComponent<Engine::InputField>();
    field->set_textComponent(typed);
    field->set_placeholder(hint);

    Button* save = MakeButton("EditGuestSaveButton", panel, "Save", Vec2(180, 64), Vec2(-100, -160));
    Button* facebook = MakeButton("EditGuestFacebookButton", panel, "Facebook", Vec2(180, 64),
                                  Vec2(100, -160), Color(0.23f, 0.35f, 0.6f, 1));
    Button* close = CloseX("CloseButton", panel, kGuestPanelSize);

    // The picker gets the arrows and the picture, while the popup added below gets a pointer to
    // the picker, so the picker has to exist first.
    auto* picker = panelImage->gameObject()->AddComponent<AvatarSelection>();
    picker->profilePic = picture;
    picker->userModel = assets.userModel;
    picker->configService = assets.configService;
    picker->nextButton = next;
    picker->prevButton = prev;

    auto* popup = root->AddComponent<EditGuestPopup>();
    popup->userModel = assets.userModel;
    popup->saveButton = save;
    popup->fbButton = facebook;
    popup->startLoading = assets.startLoading;
    popup->stopLoading = assets.stopLoading;
    popup->apiService = assets.apiService;
    popup->inputField = field;
    popup->avatarSelection = picker;
    popup->closeButton = close;
    return root;
}

}  // namespace

// Moves the assets into one constant object that the four builders share, so they live as long as
// a registered builder holds them. Later changes to the caller's struct are not seen, but the
// objects it points to are shared, so changes inside those are.
void RegisterSideMenuPopupTemplates(SideMenuTemplateAssets assets, Engine::TemplateRegistry& registry) {
    auto shared = std::make_shared<const SideMenuTemplateAssets>(std::move(assets));
    registry.Register(SideMenuPopupPaths::SideMenuRow,
                      [shared](Transform* p) { return BuildRow(p, shared->texts); });
    registry.Register(SideMenuPopupPaths::SideMenu,
                      [shared](Transform* p) { return BuildSideMenu(p, *shared); });
    registry.Register(SideMenuPopupPaths::SettingsPopup,
                      [shared](Transform* p) { return BuildSettings(p, *shared); });
    registry.Register(SideMenuPopupPaths::EditGuestPopup,
                      [shared](Transform* p) { return BuildEditGuest(p, *shared); });
}

}  // namespace Tovu::SideMenu
