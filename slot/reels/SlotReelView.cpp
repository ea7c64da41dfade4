/*
 * Moves one reel by changing only the UV y of its strip image. A spin runs an endless scrolling
 * tween; a stop computes a target ahead of the strip, lets the scrolling pass a point half a
 * symbol before it, kills that tween and settles with a second one. Both tweens carry the image as
 * their id, so one kill by that id clears the strip for the next owner. The strip and its symbol
 * count must be set before symbols can be placed, and the stop settings before the slow-down or
 * stop that reads them.
 */
#include "slot/reels/SlotReelView.h"

#include <cmath>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "engine/audio/AudioTweens.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TweenWaits.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Slot {

using Core::Logger::TovuLogger;
using Engine::Rect;
using Engine::Ref;
using Engine::Tweens;
using Engine::Vec2;

void SlotReelView::Awake() {
    if (!soundService) {
        soundService = Services::ServiceLocator::TryGetS<Audio::ISoundService>();
    }
}

// ---- Geometry.

float SlotReelView::ItemHeight() const {
    // With six symbols the rectangle is 1536 high and the share is 256 / 1536 = 1/6. Without a
    // height the result is 0, which avoids a division by zero.
    Engine::RawImage* image = symbolsImage.Get();
    Engine::RectTransform* rt = image ? image->rectTransform() : nullptr;
    const float height = rt ? rt->rect().height : 0;
    return height > 0 ? SymbolHeight / height : 0;
}

float SlotReelView::StopPosition(float y, int index) const {
    // With six symbols, y 0.4 and index 2 this gives 1/6 + (0 + 1 - 2/6) + 1 = 1.833. Even the
    // last index, 5, gives 1.333, so for a symbol on the strip the target lies beyond the next
    // whole strip length and the scrolling can always reach it going forward.
    const float itemHeight = ItemHeight();
    return itemHeight + (std::floor(y) + (1 - itemHeight * static_cast<float>(index))) + 1;
}

Rect SlotReelView::Uv() const {
    Engine::RawImage* image = symbolsImage.Get();
    // The full rectangle stands in for a lacking image, so positions can still be computed.
    return image ? image->uvRect() : Rect(0, 0, 1, 1);
}

void SlotReelView::SetUv(Rect uv) {
    if (Engine::RawImage* image = symbolsImage.Get()) {
        image->set_uvRect(uv);
    }
}

// ---- Strip and placement.

void SlotReelView::SetSymbolTextures(std::shared_ptr<Engine::Texture2D> iconsTexture, int symbolCount) {
    symbolsCount_ = symbolCount;
    iconsTex_ = std::move(iconsTexture);
    Engine::RawImage* image = symbolsImage.Get();
    if (!image) {
        return;
    }
    // While blurred, the new strip is only stored; ToggleBlur(false) puts it on the image later.
    if (!blurred_) {
        image->set_texture(iconsTex_);
    }
    // The native size of the strip: what RawImage::SetNativeSize gives for it, also while the image shows
    // the blurred strip, and SymbolHeight per symbol when the strip could not be made.
    const Rect uv = image->uvRect();
    const float width = iconsTex_ ? static_cast<float>(iconsTex_->width()) : SymbolHeight;
    const float height =
        iconsTex_ ? static_cast<float>(iconsTex_->height()) : SymbolHeight * static_cast<float>(symbolCount);
    Engine::RectTransform* rt = image->rectTransform();
    // With both anchors on one point the size delta is the real size of the rectangle, instead of
    // an addition to a stretched one.
    rt->set_anchorMax(rt->anchorMin());
    rt->set_sizeDelta(Vec2(std::round(width * uv.width), std::round(height * uv.height)));
    // Reads the height just set, so this must follow the size change: a strip 1536 high is placed
    // at -768.
    rt->set_anchoredPosition(Vec2(rt->anchoredPosition().x, -rt->rect().height / 2));
}

void SlotReelView::SetIconsPositionRandomly() {
    // Whole multiples of the symbol share keep the strip on a symbol row, not between two.
    const int n = random_->Range(0, symbolsCount_);
    SetUv(Rect(0, ItemHeight() * static_cast<float>(n), 1, 1));
}

int SlotReelView::FindSymbolIndex(const std::string& symbol) const {
    return reelSymbolOrder ? reelSymbolOrder->IndexOf(symbol) : -1;
}

int SlotReelView::StripIndex(const std::string& symbol) const {
    // The order also names extra symbols (the challenge's) that the current strip may not hold: placing one
    // of those would show whatever tile its position wraps round to.
    const int index = FindSymbolIndex(symbol);
    // A -1 from the order passes through unchanged, since it is below any count.
    return index < symbolsCount_ ? index : -1;
}

void SlotReelView::SetReelSymbol(const std::string& reelSymbol) {
    const int index = StripIndex(reelSymbol);
    if (index == -1) {
        TovuLogger::Warn("Reel Symbol not found " + reelSymbol);
        return;
    }
    SetReelPosition(StopPosition(Uv().y, index));
}

void SlotReelView::SetReelPosition(float stopY) {
    SetUv(Rect(0, stopY, 1, 1));
}

void SlotReelView::ToggleBlur(bool toggle) {
    // Recorded even without an image, because SetSymbolTextures decides by this flag which strip
    // to show.
    blurred_ = toggle;
    if (Engine::RawImage* image = symbolsImage.Get()) {
        image->set_texture(toggle ? blurTex : iconsTex_);
    }
}

// ---- Spinning.

void SlotReelView::StartSpin(bool isLast) {
    StartReelAnimation();
    StartReelSound(isLast);
}

void SlotReelView::StartReelAnimation() {
    Engine::RawImage* image = symbolsImage.Get();
    if (!image) {
        return;
    }
    // A settling tween of the last stop may still run; it would fight the scrolling over the UV rectangle.
    StopAnimationImmediate();
    ToggleBlur(true);
    // The tween below is relative, so it starts from this 0 and each loop adds another 1 to y.
    SetUv(Rect(0, 0, 1, 1));
    state_ = State::Spinning;
    Ref<Engine::RawImage> target(image);
    startTween_ = Tweens::To<float>([target] { return target->uvRect().y; },
                                    [target](float y) {
                                        Rect uv = target->uvRect();
                                        uv.y = y;
                                        target->set_uvRect(uv);
                                    },
                                    1.f, BlurDurationPerSpinInterval)
                      .SetEase(Engine::Ease::Linear)
                      .SetRelative()
                      .SetLoops(-1, Engine::LoopType::Incremental)
                      .SetId(image);
}

void SlotReelView::StartReelSound(bool isLast) {
    if (!sfxOn || !sfxOn->value) {
        return;
    }
    Engine::AudioSource* source = reelsAudioSource.Get();
    if (!source) {
        return;
    }
    // An earlier spin as the last reel may have left the source at kLastReelPitch.
    source->set_pitch(1);
    if (isLast) {
        Engine::AudioTweens::Pitch(source, kLastReelPitch, kLastReelPitchSeconds)
            .SetEase(Engine::Ease::InQuint);
    }
    source->Play();
}

void SlotReelView::StartScalingTime() {
    // A time scale of 0 (plain stop settings have it) or below would hold the strip before its first stop
    // for ever, and the stop would never end: such a reel keeps its pace.
    if (anticipationData_.anticipationTimeToReach > 0) {
        // Acts on the scrolling tween, so StartReelAnimation must have run. A target of 0.5
        // doubles the time for one strip length from 0.08 to 0.16 seconds.
        Engine::Tween slowDown = Tweens::TweenTimeScale(
            startTween_, anticipationData_.anticipationTimeToReach, anticipationData_.anticipationDuration);
        if (anticipationData_.useTimescaleCurve) {
            slowDown.SetEase(anticipationData_.timeCurve);
        }
    }
    if (anticipationData_.stopBlurEarlyBy > 0) {
        StartRoutine(StopBlurEarly());
    }
}

Engine::Routine SlotReelView::StopBlurEarly() {
    co_await Engine::WaitForSeconds(anticipationData_.stopBlurEarlyBy *
                                    anticipationData_.anticipationDuration);
    ToggleBlur(false);
}

// ---- Stopping.

Engine::Routine SlotReelView::StopSpinReel(std::string reelSymbol) {
    // The name is taken by value because the routine still needs it after the caller's string may
    // be gone.
    ToggleBlur(false);
    int index = StripIndex(reelSymbol);
    if (index == -1) {
        // A reel left scrolling would never end its stop: it stops on the error symbol instead.
        TovuLogger::Warn("Reel Symbol not found " + reelSymbol);
        index = StripIndex(errorSymbol);
        if (index == -1) {
            TovuLogger::Warn("Reel Symbol not found " + errorSymbol);
            StopAnimationImmediate();
            StopReelSound();
            state_ = State::Idle;
            co_return;
        }
    }
    // The reel can be destroyed while the stop is awaited; the reference tells whether its members
    // may still be touched.
    const Ref<SlotReelView> self(this);
    co_await StopSpinAnimation(StopPosition(Uv().y, index));
    if (self) {
        state_ = State::Idle;
    }
}

Engine::Routine SlotReelView::StopSpinAnimation(float stopY) {
    const Ref<SlotReelView> self(this);
    if (!startTween_.IsActive()) {
        // Not spinning: nothing would ever carry the strip past its first stop.
        StopAnimationImmediate();
        SetReelPosition(stopY);
        StopReelSound();
        co_return;
    }
    // Half a symbol short of the target: with six symbols and stopY 1.833 the settling starts at
    // 1.75.
    const float firstStop = stopY - ItemHeight() / 2;
    co_await StopSpinTween(firstStop);
    if (!self) {
        co_return;
    }
    state_ = State::Settling;

    // A copy, so that SetAnticipation during the waits below cannot mix two sets of settings in
    // one stop.
    const ReelAnticipationData data = anticipationData_;
    const float duration =
        data.randomElasticity ? random_->Range(kMinRandomElasticity, kMaxRandomElasticity) : data.elasticity;
    // The scrolling ends only after a frame has passed the point. At full pace a frame of 1/64 s
    // moves 0.195 of the strip, more than one of six symbols, so the strip may already be beyond
    // stopY and is set back here.
    SetUv(Rect(0, firstStop, 1, 1));
    Engine::RawImage* image = symbolsImage.Get();
    if (!image) {
        co_return;
    }
    Ref<Engine::RawImage> target(image);
    Engine::Tween settle =
        Tweens::To<Rect>([target] { return target->uvRect(); }, [target](Rect uv) { target->set_uvRect(uv); },
                         Rect(0, stopY, 1, 1), duration)
            .SetId(image);
    // With a curve the sound waits for the tween's end or for a set delay; with a plain ease type
    // it plays as the settling begins.
    if (data.useEaseCurve) {
        settle.SetEase(data.easeCurve);
        if (data.stopSoundOnTweenEnd) {
            co_await Engine::WaitForCompletion(settle);
        } else {
            co_await Engine::WaitForSeconds(data.stopSoundAfterDelay);
        }
        if (!self) {
            co_return;
        }
    } else {
        settle.SetEase(data.easeType);
    }
    HandleStopSounds();
    if (data.waitForCompletion) {
        co_await Engine::WaitForCompletion(settle);
    } else {
        // The stop may end here while the settling tween still runs. This delay counts from the
        // stop sound, so after a sound delay of 0.1 an endDelay of 0.2 ends the stop about 0.3
        // seconds into the settling.
        co_await Engine::WaitForSeconds(data.endDelay);
    }
}

Engine::Routine SlotReelView::StopSpinTween(float firstStop) {
    Engine::Tween scrolling = startTween_;
    Engine::RawImage* image = symbolsImage.Get();
    if (!scrolling.IsActive() || !image) {
        co_return;
    }
    Ref<Engine::RawImage> target(image);
    // The tween loops without end, so this check is what finishes it. It captures the image
    // reference and the number, not the reel, and so does not depend on the reel still existing.
    scrolling.OnUpdate([target, firstStop] {
        if (Engine::RawImage* strip = target.Get(); strip && strip->uvRect().y > firstStop) {
            Tweens::Kill(Engine::TweenKey(strip));
        }
    });
    co_await Engine::WaitForKill(scrolling);
}

void SlotReelView::HandleStopSounds() {
    PlayStopSound();
    StopReelSound();
}

void SlotReelView::PlayStopSound() {
    // The sfxOn switch is not consulted here; it governs only the start of the spinning sound.
    if (soundService) {
        soundService->Play(kStopSoundId, 1, stopSoundPitch, false, 0);
    }
}

void SlotReelView::StopReelSound() {
    if (Engine::AudioSource* source = reelsAudioSource.Get()) {
        source->Stop();
    }
}

void SlotReelView::StopAnimationImmediate() {
    if (Engine::RawImage* image = symbolsImage.Get()) {
        Tweens::Kill(Engine::TweenKey(image));
    }
}

void SlotReelView::OnError() {
    // Routines go first: StopSpinTween waits for the scrolling tween to be killed, so a stop still
    // running on this reel could otherwise go on to settle after the next line.
    StopAllRoutines();
    StopAnimationImmediate();
    // Nothing else ends the looping spinning sound once the stop is abandoned.
    StopReelSound();
    ToggleBlur(false);
    // If the strip lacks the error symbol too, this only warns and the strip stays where the kill
    // left it.
    SetReelSymbol(errorSymbol);
    state_ = State::Idle;
}

}  // namespace Tovu::Slot
