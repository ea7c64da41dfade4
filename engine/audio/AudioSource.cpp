/*
 * Turns the state of one source (volume, pitch, loop, mute, pause, playhead) into calls on voices
 * of the engine's mixer, addressed by id, with 0 for no voice. The first sound played finds the
 * audio system and registers the source there; from then on the system calls Sync once a frame,
 * which moves the playhead and forgets voices that ended. Setters store their value first and pass
 * it to live voices only if the system still exists, so they also work before anything has played.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {

float ClampVolume(float v) {
    return v > 0.f ? std::min(v, 1.f) : 0.f;  // NaN counts as 0
}

void WarnDropped(const AudioClip& clip) {
    Console::Warning("Audio: too many sounds play at once; \"" + clip.name() + "\" was not played");
}

}  // namespace

// The system keeps a plain pointer to each registered source, so the source has to leave its list
// before the memory goes. When the lock fails the system is gone and its list with it.
AudioSource::~AudioSource() {
    StopVoices();
    if (registered_) {
        if (auto system = system_.lock()) {
            system->Unregister(this);
        }
        registered_ = false;
    }
}

// The plain pointer outlives the local shared pointer because the engine's phase handler owns the
// system. The weak member keeps a source from prolonging the system's life.
AudioSystem* AudioSource::System() {
    if (auto system = system_.lock()) {
        return system.get();
    }
    auto system = AudioSystem::SharedOf(Engine::Instance());
    system_ = system;
    return system.get();
}

AudioMixer* AudioSource::Mixer() {
    AudioSystem* system = System();
    // Registering once keeps the system's list free of duplicates. The system's destructor clears
    // the flag, so a source that outlives it registers again with the next one.
    if (!registered_) {
        system->Register(this);
        registered_ = true;
    }
    return &system->mixer();
}

// Mute is a gain of 0, not a pause: the voice runs on and volume_ keeps its value for unmuting.
// Volume 0.5 with scale 0.5 gives 0.25.
float AudioSource::Gain(float scale) const {
    return mute_ ? 0.f : volume_ * scale;
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsBeingDestroyed() || !isActiveAndEnabled()) {
        Console::Warning(std::string("AudioSource.") + what + ": can not play a disabled audio source");
        return false;
    }
    return true;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (voice_ != 0 || !oneShots_.empty());
}

void AudioSource::set_clip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) {
        return;
    }
    if (voice_ != 0) {
        if (auto system = system_.lock()) {
            system->mixer().Stop(voice_);
        }
        voice_ = 0;
        time_ = 0;
        // One flag holds the clip and the one-shots. It must stay set while one-shots are held, or
        // UnPause would return early and leave them stuck.
        if (oneShots_.empty()) {
            paused_ = false;
        }
    }
    startTime_ = 0;
    clip_ = std::move(clip);
}

void AudioSource::set_volume(float volume) {
    volume_ = ClampVolume(volume);
    if (auto system = system_.lock()) {
        AudioMixer& m = system->mixer();
        if (voice_ != 0) {
            m.SetGain(voice_, Gain());
        }
        for (const OneShot& o : oneShots_) {
            m.SetGain(o.voice, Gain(o.volumeScale));
        }
    }
}

void AudioSource::set_pitch(float pitch) {
    pitch_ = pitch > 0.f ? std::min(pitch, AudioMixer::kMaxPitch) : 0.f;
    if (auto system = system_.lock()) {
        AudioMixer& m = system->mixer();
        if (voice_ != 0) {
            m.SetPitch(voice_, pitch_);
        }
        for (const OneShot& o : oneShots_) {
            m.SetPitch(o.voice, pitch_);
        }
    }
}

void AudioSource::set_loop(bool loop) {
    loop_ = loop;
    if (voice_ != 0) {
        if (auto system = system_.lock()) {
            system->mixer().SetLoop(voice_, loop_);
        }
    }
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    // The volume itself does not change; setting it again sends the new result of Gain to every
    // voice.
    set_volume(volume_);
}

void AudioSource::set_time(float seconds) {
    const float length = clip_ ? clip_->length() : 0.f;
    seconds = seconds > 0.f ? std::min(seconds, length) : 0.f;
    if (voice_ != 0) {
        if (auto system = system_.lock()) {
            system->mixer().Seek(voice_, seconds);
            // Read back from the mixer, so time_ tells where the voice really stands.
            time_ = static_cast<float>(system->mixer().State(voice_).seconds);
            return;
        }
    }
    startTime_ = seconds;
    time_ = seconds;
}

void AudioSource::Play() {
    if (!CanPlay("Play") || !clip_) {
        return;
    }
    AudioMixer* m = Mixer();
    if (voice_ != 0) {
        m->Stop(voice_);
        voice_ = 0;
    }
    // Clearing the shared flag without resuming the one-shots would leave them held while the
    // source counts as playing.
    if (paused_) {
        paused_ = false;
        for (const OneShot& o : oneShots_) {
            m->SetPaused(o.voice, false);
        }
    }
    AudioMixer::VoiceSettings settings;
    settings.gain = Gain();
    settings.pitch = pitch_;
    settings.loop = loop_;
    settings.startSeconds = startTime_;
    // Used up by one Play: after set_time(0.75) the first Play starts at 0.75 and the next at 0.
    startTime_ = 0;
    voice_ = m->Play(clip_, settings);
    // An empty clip also yields no voice, but that is no shortage of voices and passes without a
    // warning.
    if (voice_ == 0) {
        if (clip_->samples() > 0) {
            WarnDropped(*clip_);
        }
        time_ = 0;
        return;
    }
    time_ = static_cast<float>(m->State(voice_).seconds);
}

void AudioSource::Pause() {
    if (paused_ || (voice_ == 0 && oneShots_.empty())) {
        return;
    }
    paused_ = true;
    if (auto system = system_.lock()) {
        AudioMixer& m = system->mixer();
        if (voice_ != 0) {
            m.SetPaused(voice_, true);
            const AudioMixer::VoiceState state = m.State(voice_);
            if (state.exists) {
                time_ = static_cast<float>(state.seconds);
            }
        }
        for (const OneShot& o : oneShots_) {
            m.SetPaused(o.voice, true);
        }
    }
}

void AudioSource::UnPause() {
    if (!paused_) {
        return;
    }
    paused_ = false;
    if (auto system = system_.lock()) {
        AudioMixer& m = system->mixer();
        if (voice_ != 0) {
            m.SetPaused(voice_, false);
        }
        for (const OneShot& o : oneShots_) {
            m.SetPaused(o.voice, false);
        }
    }
}

void AudioSource::Stop() {
    StopVoices();
    paused_ = false;
    time_ = 0;
    startTime_ = 0;
}

// The ids are forgotten even when the system is gone, since its voices went with it. Pause and
// time are left to the callers.
void AudioSource::StopVoices() {
    if (voice_ == 0 && oneShots_.empty()) {
        return;
    }
    if (auto system = system_.lock()) {
        AudioMixer& m = system->mixer();
        if (voice_ != 0) {
            m.Stop(voice_);
        }
        for (const OneShot& o : oneShots_) {
            m.Stop(o.voice);
        }
    }
    voice_ = 0;
    oneShots_.clear();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Console::Warning("PlayOneShot was called with a null AudioClip.");
        return;
    }
    if (!CanPlay("PlayOneShot")) {
        return;
    }
    // There is no upper limit: scale 2 at volume 0.5 gives gain 1. Negative values and NaN become
    // 0.
    const float scale = volumeScale > 0.f ? volumeScale : 0.f;
    AudioMixer::VoiceSettings settings;
    settings.gain = Gain(scale);
    settings.pitch = pitch_;
    // A one-shot started on a paused source is held from the start and sounds after UnPause or
    // Play.
    settings.paused = paused_;
    const AudioMixer::VoiceId voice = Mixer()->Play(clip, settings);
    if (voice == 0) {
        if (clip->samples() > 0) {
            WarnDropped(*clip);
        }
        return;
    }
    // The scale is kept with the voice so that set_volume can work out its gain again later.
    oneShots_.push_back(OneShot{voice, scale});
}

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vec3 /*position*/, float volume) {
    AudioSystem::Current().PlayOneShot(std::move(clip), volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Sync(AudioMixer& mixer) {
    if (voice_ != 0) {
        const AudioMixer::VoiceState state = mixer.State(voice_);
        if (state.exists) {
            time_ = static_cast<float>(state.seconds);
        } else {
            voice_ = 0;
            time_ = 0;
        }
    }
    std::erase_if(oneShots_, [&mixer](const OneShot& o) { return !mixer.State(o.voice).exists; });
    // With nothing left to hold, a pause that stayed set would make the next one-shot start held.
    if (voice_ == 0 && oneShots_.empty()) {
        paused_ = false;
    }
}

}  // namespace Tovu::Engine
