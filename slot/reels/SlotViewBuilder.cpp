/*
 * Assembles the slot view's object tree in code: frame, reel windows, win text and a parent for
 * the win effects, all laid out in strip pixels and shrunk by one scale on the root. BuildSlotView
 * loads the shared assets once and passes them to MakeReel for each window, then wires the
 * resulting components into the SlotView. Missing art is carried along as null rather than
 * stopping the build. The order of creation matters: reels are added left to right because
 * SlotView addresses them by index, and the effects parent comes last to lie over the rest.
 */
#include "slot/reels/SlotViewBuilder.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Math.h"
#include "engine/data/AssetDatabase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UiFactory.h"
#include "server/dictionary/DictionaryTextItem.h"
#include "slot/reels/ReelsAssetTypes.h"
#include "slot/reels/ReelsSymbolOrder.h"

namespace Tovu::Slot {

using Engine::AssetDatabase;
using Engine::Color;
using Engine::GameObject;
using Engine::RectTransform;
using Engine::Texture2D;
using Engine::Transform;
using Engine::UiFactory;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// The layout in strip pixels (one symbol is SymbolHeight square); the whole view is scaled to fit the
// 540-unit-wide screen.
constexpr float kSymbol = SlotReelView::SymbolHeight;
constexpr float kGap = 24;
constexpr float kPadding = 48;
// The frame picture is nine-sliced: its corners and edges keep this many pixels.
constexpr float kFrameBorder = 64;
constexpr int kReels = 3;
// With symbols of 256 this is 3 * 256 + 2 * 24 + 2 * 48 = 912, and the height below is 256 + 96 =
// 352.
constexpr float kFrameWidth = kReels * kSymbol + (kReels - 1) * kGap + 2 * kPadding;
constexpr float kFrameHeight = kSymbol + 2 * kPadding;
// Brings the width of 912 down to 513 units, which leaves a margin on the 540-unit screen. A wider
// gap, padding or symbol needs this checked again.
constexpr float kScale = 0.5625f;
constexpr float kWinTextHeight = 120;
constexpr float kWinTextSize = 72;

const Color kFrameColour(0.36f, 0.2f, 0.5f, 1);
const Color kWindowColour(0.08f, 0.05f, 0.12f, 1);

RectTransform* Centred(const std::string& name, Transform* parent, Vec2 size, Vec2 at = Vec2()) {
    return UiFactory::CreateRect(name, parent, size, at);
}

// The frame as a nine-sliced sprite; null when the picture is missing (or too small to slice).
std::shared_ptr<Engine::Sprite> LoadFrame() {
    std::shared_ptr<Texture2D> texture = AssetDatabase::Shared().Load<Texture2D>(SlotViewResources::Frame);
    // Both sides must exceed 128 pixels, so that at least one pixel remains between the borders to
    // stretch: 128 is refused, 129 accepted.
    if (!texture || texture->width() <= 2 * kFrameBorder || texture->height() <= 2 * kFrameBorder) {
        return nullptr;
    }
    const Engine::Rect whole(0, 0, static_cast<float>(texture->width()),
                             static_cast<float>(texture->height()));
    return Engine::Sprite::Create(
        texture, whole, texture->name(),
        Engine::SpriteBorder{kFrameBorder, kFrameBorder, kFrameBorder, kFrameBorder});
}

// One reel window: a mask of one symbol over the strip image. The image hangs from a point one symbol above
// the window's top, so at rest the window shows the strip's second row from the image's top, which is where
// the stop position puts the chosen symbol.
SlotReelView* MakeReel(int index, Transform* parent, const SlotViewSettings& settings,
                       const std::shared_ptr<ReelsSymbolOrder>& order, const std::shared_ptr<Texture2D>& blur,
                       const std::shared_ptr<Engine::AudioClip>& spinning) {
    // Index 1 is the middle reel, so the centres lie at -280, 0 and 280. The 1 is tied to a row of
    // three: changing kReels alone would put the row off centre.
    const float x = static_cast<float>(index - 1) * (kSymbol + kGap);
    RectTransform* window =
        Centred("Reel" + std::to_string(index), parent, Vec2(kSymbol, kSymbol), Vec2(x, 0));
    GameObject* object = window->gameObject();
    auto* background = object->AddComponent<Engine::Image>();
    background->set_color(kWindowColour);
    background->set_raycastTarget(false);
    // Clips the strip to the window; without it the rows above and below the chosen symbol would
    // show over the frame.
    object->AddComponent<Engine::RectMask2D>();

    RectTransform* hook = Centred("StripAnchor", window, Vec2(kSymbol, 0));
    hook->set_anchorMin(Vec2(0.5f, 1));
    hook->set_anchorMax(Vec2(0.5f, 1));
    // Measured from the window's centre, the window spans 128 down to -128 and the hook sits at
    // 384. The image's first row therefore fills 384 to 128, hidden above the window, and its
    // second row fills the window exactly.
    hook->set_anchoredPosition(Vec2(0, kSymbol));
    RectTransform* symbols = Centred("Symbols", hook, Vec2(kSymbol, kSymbol));
    symbols->set_anchorMin(Vec2(0.5f, 1));
    symbols->set_anchorMax(Vec2(0.5f, 1));
    auto* image = symbols->gameObject()->AddComponent<Engine::RawImage>();
    image->set_raycastTarget(false);

    auto* source = object->AddComponent<Engine::AudioSource>();
    // The sound must wait for the reel to spin; it loops because a spin has no fixed length.
    source->set_playOnAwake(false);
    source->set_loop(true);
    source->set_clip(spinning);

    // Added after the audio source and the image, which it is given here. The order, the blurred
    // strip and the clip are single objects shared by all three reels, so a change made through
    // one reel shows in the others.
    auto* reel = object->AddComponent<SlotReelView>();
    reel->sfxOn = settings.sfxOn;
    reel->reelsAudioSource = source;
    reel->symbolsImage = image;
    reel->errorSymbol = SlotViewResources::ErrorSymbol;
    reel->reelSymbolOrder = order;
    reel->blurTex = blur;
    reel->soundService = settings.soundService;
    return reel;
}

SlotWinText* MakeWinText(Transform* parent, const SlotViewSettings& settings) {
    Engine::Text* text =
        UiFactory::CreateText("WinText", parent, "", kWinTextSize, Vec2(kFrameWidth, kWinTextHeight));
    text->set_alignment(Engine::TextAnchor::MiddleCenter);
    text->set_raycastTarget(false);
    // Puts the centre at -(352 + 120) / 2 = -236, so the text's top edge, 60 higher at -176, meets
    // the bottom edge of the frame.
    text->rectTransform()->set_anchoredPosition(Vec2(0, -(kFrameHeight + kWinTextHeight) / 2));
    GameObject* object = text->gameObject();

    auto* item = object->AddComponent<Dictionary::DictionaryTextItem>();
    // The dictionary item and the SlotWinText below refer to the same Text component.
    item->uiText = text;
    item->config = settings.texts;
    item->isDynamic = true;
    item->contextId = SlotViewResources::WinTextContext;

    auto* animator = object->AddComponent<Engine::Animator>();
    animator->set_runtimeAnimatorController(
        Engine::AnimatorController::Load(SlotViewResources::WinTextAnimator));

    auto* winText = object->AddComponent<SlotWinText>();
    winText->winText = text;
    winText->animator = animator;
    return winText;
}

}  // namespace

SlotView* BuildSlotView(Transform* parent, const SlotViewSettings& settings) {
    // Precedes the loads below, which ask for the reels' own asset types.
    RegisterReelsAssetTypes();
    AssetDatabase& assets = AssetDatabase::Shared();
    const auto baseSymbols = assets.Load<ReelSymbolTextures>(SlotViewResources::BaseSymbolTextures);
    const auto order = assets.Load<ReelsSymbolOrder>(SlotViewResources::SymbolOrder);
    const auto blur = assets.Load<Texture2D>(SlotViewResources::StripBlur);
    const auto spinning = assets.Load<Engine::AudioClip>(SlotViewResources::SpinningSound);

    // Lives until the function returns, so it also covers the fields that are set after each
    // AddComponent.
    Engine::SceneManager::BuildScope build;
    RectTransform* root = Centred("SlotView", parent, Vec2(kFrameWidth, kFrameHeight));
    root->set_localScale(Vec3(kScale, kScale, 1));

    auto* frame = root->gameObject()->AddComponent<Engine::Image>();
    frame->set_sprite(LoadFrame());
    frame->set_type(Engine::Image::Type::Sliced);
    // White leaves the picture's own colours unchanged; the purple is used only when there is no
    // sprite and the frame is a plain box.
    frame->set_color(frame->sprite() ? Color::White() : kFrameColour);
    frame->set_raycastTarget(false);

    // The padding taken off again, 912 - 96 = 816, is exactly three windows and two gaps, so the
    // outer windows end flush with this rectangle.
    RectTransform* reels = Centred("Reels", root, Vec2(kFrameWidth - 2 * kPadding, kSymbol));
    auto* view = root->gameObject()->AddComponent<SlotView>();
    view->baseSymbolTextures = baseSymbols;
    for (int i = 0; i < kReels; ++i) {
        // The position in this vector is the reel's identity: SlotView uses it for symbols, for
        // stop settings and to find the reel that slows down.
        view->slotReelViews.emplace_back(MakeReel(i, reels, settings, order, blur, spinning));
    }
    view->winText = MakeWinText(root, settings);

    RectTransform* effects = Centred("WinEffects", root, Vec2());
    // The rectangle is created with no size and takes that of the whole view here, so flights
    // start from an area that matches the frame.
    UiFactory::Stretch(*effects);
    view->spinWinEffectParent = Engine::Ref<Transform>(effects);
    return view;
}

}  // namespace Tovu::Slot
