#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/base/Math.h"
#include "engine/scene/Behaviour.h"

namespace Tovu::Engine {

class AudioClip;
class AudioSystem;

// Plays a clip on its object: volume, pitch (the playback rate: 2 plays twice as fast and ends in half the
// time), loop and mute apply at once, also to the sound already playing. isPlaying and time are the state as
// of the last audio step of the frame (and of this source's own calls since): a non-looping clip that ran out
// turns isPlaying false in the frame's audio phase. A paused source is not playing. Disabling the source or
// its object stops it; enabling it again with playOnAwake starts its clip again. Main thread only.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Another clip stops what the source plays (one-shots go on).
    void set_clip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to 0..1.
    void set_volume(float volume);
    float pitch() const { return pitch_; }
    // Clamped to 0..AudioMixer::kMaxPitch; 0 holds the sound silent where it is.
    void set_pitch(float pitch);
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    bool mute() const { return mute_; }
    void set_mute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void set_playOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

    // The clip or a one-shot is playing (not paused, not ended).
    bool isPlaying() const;
    // Seconds into the clip. Setting it while the clip plays or is paused moves there; while stopped, the
    // next Play starts there.
    float time() const { return time_; }
    void set_time(float seconds);

    // Plays the clip from its start (or from a time set while stopped), ending what played before; a paused
    // one-shot resumes. Nothing without a clip. A disabled source or one on an inactive object plays nothing
    // and logs a warning.
    void Play();
    // Holds the clip and the one-shots where they are. Nothing when nothing plays.
    void Pause();
    // Resumes after Pause.
    void UnPause();
    // Stops the clip and the one-shots; time goes back to 0.
    void Stop();
    // Plays `clip` once over whatever plays, at volume x volumeScale and the source's pitch; later volume,
    // pitch, mute, Pause and Stop of the source reach it too. A null clip logs a warning.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.f);

    // Plays `clip` once through the running engine's audio, owned by no source. Positions are accepted for
    // the callers' sake: the mix is two-dimensional, so where it plays makes no difference.
    static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vec3 position, float volume = 1.f);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;
    struct OneShot {
        AudioMixer::VoiceId voice = 0;
        float volumeScale = 1.f;
    };

    bool CanPlay(const char* what) const;
    AudioSystem* System();
    AudioMixer* Mixer();
    float Gain(float scale = 1.f) const;
    void StopVoices();
    // Called by the audio system once a frame: drops voices that ended and reads the playhead.
    void Sync(AudioMixer& mixer);

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    AudioMixer::VoiceId voice_ = 0;  // the clip's voice, 0 when stopped or ended
    std::vector<OneShot> oneShots_;
    bool paused_ = false;
    float time_ = 0;
    float startTime_ = 0;  // where the next Play starts
    std::weak_ptr<AudioSystem> system_;
    bool registered_ = false;
};

}  // namespace Tovu::Engine
