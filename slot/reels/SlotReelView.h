#pragma once

#include <memory>
#include <string>

#include "core/variables/BoolVar.h"
#include "engine/async/Routine.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/data/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RawImage.h"
#include "slot/anticipation/ReelAnticipationData.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/reels/ReelsSymbolOrder.h"

namespace Tovu::Slot {

// One reel of the slot machine: one raw image over one vertical strip of every symbol texture, moved only
// through the image's texture coordinates (its UV rectangle is (0, y, 1, 1) and only y moves). While spinning
// it shows the blurred strip scrolling one whole strip length every BlurDurationPerSpinInterval seconds; a
// stop scrolls on past a computed point and then settles on the symbol with a short tween and the stop sound.
//
// The reel window (a mask in the scene) shows the strip's second symbol row from the image's top, so that a
// placement with the stop position
//     Y = ItemHeight + (floor(y) + (1 - ItemHeight x index)) + 1
// (y the current UV y) shows the symbol at `index` of the order.
//
// A reel is idle (sharp strip, still) after a placement or a stop, spinning (blurred strip, scrolling tween)
// after StartReelAnimation, and settling between the end of the scrolling tween and the end of its stop.
// Every tween that moves the strip has the reel's image as its id. Main thread only.
class SlotReelView : public Engine::Behaviour {
public:
    // Seconds for the strip to scroll by one whole strip length while spinning at time scale 1.
    static constexpr float BlurDurationPerSpinInterval = 0.08f;
    // The pixel height of one symbol texture.
    static constexpr float SymbolHeight = 256;
    static constexpr const char* kStopSoundId = "reels_spinning_stop_v3";
    // The spinning sound of the last reel falls to this pitch over kLastReelPitchSeconds (quintic ease-in).
    static constexpr float kLastReelPitch = 0.75f;
    static constexpr float kLastReelPitchSeconds = 3.f;
    // The settling lasts a random time in this range when the stop settings ask for random elasticity.
    static constexpr float kMinRandomElasticity = 0.25f;
    static constexpr float kMaxRandomElasticity = 0.4f;

    // ---- Set by the scene.
    // The sound-effects switch: the reel's own spinning sound plays only while it is on; null counts as off.
    std::shared_ptr<Core::BoolVar> sfxOn;
    // Plays the reel's spinning sound (its clip and loop setting come from the scene).
    Engine::Ref<Engine::AudioSource> reelsAudioSource;
    Engine::Ref<Engine::RawImage> symbolsImage;
    float stopSoundPitch = 1;
    // The symbol shown after a failed spin, and where a stop on a symbol the order lacks settles.
    std::string errorSymbol;
    std::shared_ptr<ReelsSymbolOrder> reelSymbolOrder;
    // The blurred strip shown while spinning.
    std::shared_ptr<Engine::Texture2D> blurTex;
    // Plays the stop sound; read from the service locator when the reel wakes if the scene left it unset
    // (none registered: the reel stops silently).
    std::shared_ptr<Audio::ISoundService> soundService;

    // The share of the strip one symbol takes: SymbolHeight over the height of the image's rectangle
    // (1 / symbolsCount when every symbol is SymbolHeight pixels high); 0 without an image or a height.
    float ItemHeight() const;
    // The stop position that shows the symbol at `index` when the strip is at UV y `y`.
    float StopPosition(float y, int index) const;

    // The strip and its number of symbols. The image takes the strip's size (SymbolHeight per symbol when
    // there is no strip picture) and its top stays where it was anchored; a spinning reel keeps showing the
    // blurred strip.
    void SetSymbolTextures(std::shared_ptr<Engine::Texture2D> iconsTexture, int symbolCount);
    // A random symbol position.
    void SetIconsPositionRandomly();
    // The stop settings of the next stop.
    void SetAnticipation(const ReelAnticipationData& data) { anticipationData_ = data; }
    // Shows `reelSymbol` at once. A name the order lacks writes the warning "Reel Symbol not found <name>"
    // and leaves the reel where it is.
    void SetReelSymbol(const std::string& reelSymbol);
    void SetReelPosition(float stopY);
    // The order's position of the symbol, or -1 (also without an order).
    int FindSymbolIndex(const std::string& symbol) const;
    // FindSymbolIndex for a symbol the current strip holds; -1 for one it lacks.
    int StripIndex(const std::string& symbol) const;
    // True shows the blurred strip, false the sharp one.
    void ToggleBlur(bool toggle);

    // StartReelAnimation, then StartReelSound(isLast).
    void StartSpin(bool isLast);
    // Shows the blurred strip from UV y 0 and starts the endless scrolling tween: linear, relative,
    // repeating in increments, one strip length per BlurDurationPerSpinInterval. Tweens still moving the
    // strip from an earlier stop are ended first.
    void StartReelAnimation();
    // While the sound-effects switch is on: pitch 1 (the last reel's then falls to kLastReelPitch) and play.
    void StartReelSound(bool isLast);
    // The slow-down of the reel that stops last: its scrolling tween's time scale goes to
    // anticipationTimeToReach over anticipationDuration (default ease, or timeCurve); a target that is not
    // above 0 leaves the pace as it is. With stopBlurEarlyBy above 0 the sharp strip shows
    // stopBlurEarlyBy x anticipationDuration seconds after the slow-down starts.
    void StartScalingTime();

    // Routine: shows the sharp strip and stops the reel on `reelSymbol`. A name the order lacks writes the
    // warning "Reel Symbol not found <name>" and the reel stops on errorSymbol instead (when the order lacks
    // that too, the reel stops at once where it is).
    Engine::Routine StopSpinReel(std::string reelSymbol);
    // Routine: scrolls on until the strip passes stopY minus half a symbol, then settles on stopY and plays
    // the stop sounds, as the stop settings say. A reel without a scrolling tween is placed on stopY at once.
    Engine::Routine StopSpinAnimation(float stopY);
    // Routine: ends the scrolling tween once the strip's UV y is above firstStop; ends at once without one.
    Engine::Routine StopSpinTween(float firstStop);
    // Routine: the sharp strip after stopBlurEarlyBy x anticipationDuration seconds.
    Engine::Routine StopBlurEarly();

    // The stop sound, then the end of the reel's spinning sound.
    void HandleStopSounds();
    // "reels_spinning_stop_v3" once through the sound service: volume 1, pitch stopSoundPitch, no loop.
    void PlayStopSound();
    // Kills every tween whose id is the reel's image.
    void StopAnimationImmediate();
    // After a failed spin: the reel's routines and tweens end, its spinning sound stops, and it shows the
    // sharp strip with errorSymbol placed directly (no settling).
    void OnError();

    // ---- State.
    // Idle (still, the sharp strip) after a placement or a stop; spinning (the scrolling tween) after
    // StartReelAnimation; settling from the end of the scrolling to the end of the stop.
    enum class State { Idle, Spinning, Settling };
    State state() const { return state_; }
    int symbolsCount() const { return symbolsCount_; }
    const std::shared_ptr<Engine::Texture2D>& iconsTex() const { return iconsTex_; }
    const ReelAnticipationData& anticipationData() const { return anticipationData_; }
    // The scrolling tween of the current spin (inert once it ended).
    const Engine::Tween& startTween() const { return startTween_; }

    // The random source of positions and settling times; fix it to make them repeat.
    void SetRandom(Engine::Random& random) { random_ = &random; }

protected:
    void Awake() override;

private:
    Engine::Rect Uv() const;
    void SetUv(Engine::Rect uv);
    void StopReelSound();

    int symbolsCount_ = 0;
    State state_ = State::Idle;
    Engine::Tween startTween_;
    std::shared_ptr<Engine::Texture2D> iconsTex_;
    ReelAnticipationData anticipationData_;
    bool blurred_ = false;
    Engine::Random* random_ = &Engine::Random::Shared();
};

}  // namespace Tovu::Slot
