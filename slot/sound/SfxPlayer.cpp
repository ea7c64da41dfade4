/*
 * Plays effects on a fixed list of sources, searched in order: each play takes the first idle one
 * and is dropped when there is none. Work scheduled for a source, a fade-out or the restart check
 * of a loop, is tied to that source, so one kill clears both. Play, Stop and StopAll do this kill
 * before they change the source, which keeps old work away from the next sound.
 */
#include "slot/sound/SfxPlayer.h"

#include "core/logger/TovuLogger.h"
#include "engine/audio/AudioTweens.h"
#include "engine/tween/TweenKey.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Audio {

using Core::Logger::TovuLogger;

namespace {

// A reused source must not be touched by what was scheduled for its previous sound (a fade that would stop
// it, a loop check that would restart it).
void KillSourceTweens(Engine::AudioSource* source) {
    Engine::Tweens::Kill(Engine::TweenKey(source));
}

}  // namespace

Engine::AudioSource* SfxPlayer::Play(const std::shared_ptr<Engine::AudioClip>& clip, float volume,
                                     float pitch, bool loop, float /*fadeInAmount*/) {
    if (!SfxOn() || !clip) {
        return nullptr;
    }
    Engine::AudioSource* source = FindFreeSource();
    if (source == nullptr) {
        TovuLogger::Warn(kNoFreeSource);
        return nullptr;
    }
    KillSourceTweens(source);
    // Must come after the kill above, which would otherwise cancel this new check as well.
    if (loop) {
        DelayedStopSound(source, clip, autoStopSoundAfterSeconds);
    }
    source->set_loop(loop);
    source->set_clip(clip);
    source->set_volume(volume);
    source->set_pitch(pitch);
    source->Play();
    return source;
}

void SfxPlayer::Stop(const std::shared_ptr<Engine::AudioClip>& clip, float fadeoutDuration) {
    Engine::AudioSource* source = FindPlayingAudioSource(clip);
    if (source == nullptr) {
        return;
    }
    // Drops the loop check too: with the check due at 5 s, a loop stopped at 4.5 s with a 1 s fade
    // would otherwise start over in mid-fade.
    KillSourceTweens(source);
    // Negated so that NaN also counts as no fade.
    if (!(fadeoutDuration > 0)) {
        source->set_volume(0);
        source->Stop();
        return;
    }
    Engine::Ref<Engine::AudioSource> ref(source);
    Engine::AudioTweens::Fade(source, 0.f, fadeoutDuration).OnComplete([ref] {
        if (Engine::AudioSource* s = ref.Get()) {
            s->Stop();
        }
    });
}

void SfxPlayer::StopAll() {
    for (const auto& ref : audioSources) {
        if (Engine::AudioSource* source = ref.Get()) {
            KillSourceTweens(source);
            source->Stop();
        }
    }
}

Engine::AudioSource* SfxPlayer::FindFreeSource() const {
    for (const auto& ref : audioSources) {
        Engine::AudioSource* source = ref.Get();
        if (source != nullptr && !source->isPlaying()) {
            return source;
        }
    }
    return nullptr;
}

Engine::AudioSource* SfxPlayer::FindPlayingAudioSource(const std::shared_ptr<Engine::AudioClip>& clip) const {
    if (!clip) {
        return nullptr;
    }
    for (const auto& ref : audioSources) {
        Engine::AudioSource* source = ref.Get();
        // Stopping does not clear the clip here, so a matching clip alone does not mean that it
        // sounds.
        if (source != nullptr && source->clip() == clip && source->isPlaying()) {
            return source;
        }
    }
    return nullptr;
}

Engine::Tween SfxPlayer::DelayedStopSound(Engine::AudioSource* audioSource,
                                          std::shared_ptr<Engine::AudioClip> clip, float time) {
    Engine::Ref<Engine::AudioSource> ref(audioSource);
    Engine::Tween check = Engine::Tweens::DelayedCall(
        time,
        [ref, clip = std::move(clip)] {
            Engine::AudioSource* source = ref.Get();
            if (source != nullptr && source->clip() == clip && source->isPlaying()) {
                // Runs once per play, since nothing schedules the check again.
                source->Play();
            }
        },
        true);
    if (audioSource != nullptr) {
        // The target is what lets KillSourceTweens find and cancel this call.
        check.SetTarget(audioSource);
    }
    return check;
}

void SfxPlayer::OnEnable() {
    // A switch assigned after this point is read by Play, but its changes are not heard until the
    // next enable.
    if (sfxOn) {
        subscriptions_.Add(sfxOn->Updated, this, &SfxPlayer::OnSfxSwitched);
    }
}

void SfxPlayer::OnDisable() {
    subscriptions_.Clear();
}

void SfxPlayer::OnApplicationPause(bool paused) {
    if (paused) {
        StopAll();
    }
}

void SfxPlayer::OnSfxSwitched(bool on) {
    // Turning it on needs no step here, because Play reads the switch itself.
    if (!on) {
        StopAll();
    }
}

}  // namespace Tovu::Audio
