/*
 * Builds a small scene entirely in code and runs it with one controller component. Registration
 * hands the build function to the scene registry; building creates the controller first, then the
 * labels, buttons and popup, and stores in it the objects it has to change later. From then on,
 * button clicks and the back key reach the controller, which holds the spin count and switches the
 * popup on and off.
 */
#include "app/PlaceholderScene.h"

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Ref.h"
#include "engine/device/Input.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::App {

using namespace Tovu::Engine;

namespace {

// The snapshot test relies on the blue of the background and the red of the panel, so a change to
// either colour may need new bounds there.
constexpr Color kBackground(0.09f, 0.13f, 0.27f);
constexpr Color kAccent(0.96f, 0.56f, 0.16f);
constexpr Color kPanel(0.95f, 0.95f, 0.97f);
constexpr Color kInk(0.10f, 0.11f, 0.16f);
constexpr Color kConfirm(0.24f, 0.68f, 0.36f);

// Runs the placeholder: the spin button's tone and count, the popup's OK and the back key.
class PlaceholderController : public Behaviour {
public:
    // The build function fills these in after the component exists, the popup last, so the methods
    // below test each one before using it.
    Ref<GameObject> popup;
    Ref<Text> status;
    Ref<AudioSource> audio;
    std::shared_ptr<AudioClip> spinTone;
    std::shared_ptr<AudioClip> closeTone;

    // The count lives in the controller and the label only shows it, so a spin is counted even
    // without a label.
    void OnSpin() {
        ++spins_;
        if (status) {
            // The whole text is replaced, markup included. It keeps the form of the starting text
            // "Spins: <b>0</b>", which the tests compare exactly.
            status->set_text("Spins: <b>" + std::to_string(spins_) + "</b>");
        }
        Play(spinTone);
    }
    void ClosePopup() {
        // Closing a popup that is already closed does nothing, so the closing tone sounds once per
        // real close.
        if (popup && popup->activeSelf()) {
            popup->SetActive(false);
            Play(closeTone);
        }
    }
    void OpenPopup() {
        if (popup) {
            popup->SetActive(true);
        }
    }

protected:
    void Update() override {
        // The popup's state is read once per key press and exactly one branch runs, so a press
        // that closes the popup can't reopen it in the same frame.
        if (!Input::GetBackKeyDown() || !popup) {
            return;
        }
        if (popup->activeSelf()) {
            ClosePopup();
        } else {
            OpenPopup();
        }
    }

private:
    // A missing source or clip just means silence; callers need not check.
    void Play(const std::shared_ptr<AudioClip>& clip) {
        if (audio && clip) {
            audio->PlayOneShot(clip);
        }
    }

    int spins_ = 0;
};

// The box is the area the text is centred in, and the position moves that box relative to its
// anchor. The build function keeps only the status label; the others never change.
Text* Label(const std::string& name, Transform* parent, const std::string& text, float size, Vec2 box,
            Vec2 position, Color color = Color::White()) {
    Text* label = UiFactory::CreateText(name, parent, text, size, box);
    label->rectTransform()->set_anchoredPosition(position);
    label->set_alignment(TextAnchor::MiddleCenter);
    label->set_color(color);
    return label;
}

Button* MakeButton(const std::string& name, Transform* parent, Vec2 size, Vec2 position,
                   const std::string& text, Color color) {
    Button* button = UiFactory::CreateButton(name, parent, size, text, color);
    button->rectTransform()->set_anchoredPosition(position);
    if (Text* label = button->GetComponentInChildren<Text>()) {
        label->set_bold(true);
        // The label scales with the button's height: a height of 100 gives a font size of 45, and
        // 80 gives 36.
        label->set_fontSize(size.y * 0.45f);
    }
    return button;
}

void Build(Scene& scene) {
    auto* controller = GameObject::Create("Placeholder", scene)->AddComponent<PlaceholderController>();
    controller->audio = controller->gameObject()->AddComponent<AudioSource>();
    controller->spinTone = AudioClip::Tone("Spin", 660.f, 0.18f);
    controller->closeTone = AudioClip::Tone("Close", 440.f, 0.08f);

    // Both canvases use the "Default" layer, so their order numbers, 0 here and 10 for the popup,
    // decide which is on top.
    Canvas* main = UiFactory::CreateCanvas("SceneCanvas", "Default", 0);
    // The zero size is only a start value, because the stretch that follows fits the image to its
    // parent.
    Image* background = UiFactory::CreateImage("Background", main->transform(), Vec2(), kBackground);
    UiFactory::Stretch(*background->rectTransform());
    background->set_raycastTarget(false);

    Label("Title", main->transform(), "<b>TOVU</b>", 96, Vec2(500, 120), Vec2(0, 330));
    Label("Tagline", main->transform(),
          "<b>Spin</b> the <color=#FFD23F>reels</color>, build your "
          "<size=46><color=#7FE0FF>covel</color></size>"
          " and <i>loot</i> your friends!",
          32, Vec2(460, 180), Vec2(0, 130));
    controller->status = Label("Status", main->transform(), "Spins: <b>0</b>", 30, Vec2(400, 50),
                               Vec2(0, -90), Color(0.8f, 0.84f, 0.95f));
    Button* spin =
        MakeButton("SpinButton", main->transform(), Vec2(280, 100), Vec2(0, -230), "SPIN", kAccent);
    spin->onClick.Add(controller, &PlaceholderController::OnSpin);

    // The popup: its own canvas above the scene, a tint over everything below it (which also keeps the
    // pointer from reaching the scene), and a panel with its message and button.
    Canvas* popups = UiFactory::CreateCanvas("PopupCanvas", "Default", 10);
    GameObject* popup = GameObject::CreateUI("WelcomePopup", popups->transform());
    UiFactory::Stretch(*popup->rectTransform());
    // Unlike the background, the tint is not taken out of raycasts, which is how it stops taps. It
    // is created before the panel so that the panel and its button lie above it and stay usable.
    Image* tint = UiFactory::CreateImage("Tint", popup->transform(), Vec2(), Color(0, 0, 0, 0.65f));
    UiFactory::Stretch(*tint->rectTransform());
    Image* panel = UiFactory::CreateImage("Panel", popup->transform(), Vec2(430, 320), kPanel);
    Label("PopupTitle", panel->transform(), "<b>Welcome!</b>", 44, Vec2(400, 70), Vec2(0, 95), kInk);
    Label("PopupText", panel->transform(), "Tap <b>OK</b> to start. <color=#C0392B>Good luck!</color>", 28,
          Vec2(390, 90), Vec2(0, 10), kInk);
    Button* ok = MakeButton("OkButton", panel->transform(), Vec2(200, 80), Vec2(0, -95), "OK", kConfirm);
    // OK and the back key share this method, so both close the popup with the same tone.
    ok->onClick.Add(controller, &PlaceholderController::ClosePopup);
    // The popup is left active, which is why it is open at start.
    controller->popup = popup;
}

}  // namespace

void PlaceholderScene::Register(SceneRegistry& registry) {
    // Only the function is handed over here; the objects are created when the scene is loaded.
    registry.Register(kName, 0, Build);
}

}  // namespace Tovu::App
