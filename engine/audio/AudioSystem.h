#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/IAudioDevice.h"

namespace Tovu::Engine {

class AudioClip;
class AudioSource;
class Engine;

// The audio of one Engine: the mixer, the output device and the bookkeeping of the audio sources. Made on
// first use (an AudioSource that plays, or Of), it plugs itself into the engine's "particles and audio"
// phase, where each frame the device gets its share of the frame (the null device moves playheads by the
// frame's unscaled seconds) and then every source learns whether its voices still play. It starts on a
// NullAudioDevice; the app asks for the sound card with OpenDefaultDevice. Main thread only.
class AudioSystem {
public:
    static constexpr int kDefaultSampleRate = 48000;

    // The audio of `engine`, made and plugged in when it has none yet.
    static AudioSystem& Of(Engine& engine);
    // The audio of `engine`, or null when none was made.
    static AudioSystem* Find(const Engine& engine);
    // The running engine's; InvalidOperationException when no engine runs.
    static AudioSystem& Current();

    explicit AudioSystem(int sampleRate = kDefaultSampleRate);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioMixer& mixer() { return mixer_; }
    IAudioDevice& device() { return *device_; }

    // Closes the current device and opens `device` on the mixer. One that fails to open (or null) is replaced
    // by a NullAudioDevice, with a warning; returns whether `device` opened. Voices keep playing across the
    // change.
    bool UseDevice(std::unique_ptr<IAudioDevice> device);
    // The sound card (SdlAudioDevice), or the null device when it cannot open.
    bool OpenDefaultDevice();

    // One frame: the device's share, then the sources' state. The engine phase calls it.
    void Update(float unscaledSeconds);

    // A one-shot voice that belongs to no source (AudioSource::PlayClipAtPoint); it plays to its end.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume);

private:
    friend class AudioSource;
    static std::shared_ptr<AudioSystem> SharedOf(Engine& engine);
    void Register(AudioSource* source);
    void Unregister(AudioSource* source);

    AudioMixer mixer_;
    std::unique_ptr<IAudioDevice> device_;
    std::vector<AudioSource*> sources_;  // sources that have had a voice; each removes itself when it goes
};

}  // namespace Tovu::Engine
