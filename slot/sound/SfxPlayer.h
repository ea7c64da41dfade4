#pragma once

#include <memory>
#include <vector>

#include "core/variables/BoolVar.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace Tovu::Audio {

// The scene's sound-effect player: a fixed set of audio sources, one effect per free source. Effects play
// only while the sound-effects switch is on; turning it off, or pausing the application, stops them all.
// Main thread only.
class SfxPlayer : public Engine::Behaviour {
public:
    static constexpr const char* kNoFreeSource = "Could not find a free audio source";

    // ---- Set by the scene.
    std::vector<Engine::Ref<Engine::AudioSource>> audioSources;
    // The sound-effects switch; null counts as off.
    std::shared_ptr<Core::BoolVar> sfxOn;
    // A looped effect still playing this long after it began is started once more from its beginning.
    float autoStopSoundAfterSeconds = 5.f;

    // Plays `clip` on the first free source at `volume` and `pitch`; gives that source, or null when the
    // switch is off, the clip is null or every source is busy (a warning). `fadeInAmount` is not applied.
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>& clip, float volume, float pitch,
                              bool loop, float fadeInAmount);
    // Stops the first source that plays `clip`: at once when `fadeoutDuration` is not above 0, else after a
    // volume fade to 0 over that time. Nothing when no source plays it.
    void Stop(const std::shared_ptr<Engine::AudioClip>& clip, float fadeoutDuration);
    void StopAll();

    // The first source that is not playing; null when all are.
    Engine::AudioSource* FindFreeSource() const;
    // The first source that holds `clip` and plays; null when none does.
    Engine::AudioSource* FindPlayingAudioSource(const std::shared_ptr<Engine::AudioClip>& clip) const;

    // After `time` seconds (ignoring the time scale): when `audioSource` still exists, still holds `clip` and
    // still plays, it starts again from the beginning; otherwise nothing (the source may have been reused).
    static Engine::Tween DelayedStopSound(Engine::AudioSource* audioSource,
                                          std::shared_ptr<Engine::AudioClip> clip, float time);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void OnSfxSwitched(bool on);
    bool SfxOn() const { return sfxOn && sfxOn->value; }

    // The switch's changes while enabled.
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Audio
