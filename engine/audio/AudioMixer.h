#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace Tovu::Engine {

class AudioClip;

// Our mixer: sums the playing voices (a clip at a gain and a playback rate) into interleaved float stereo at
// one output sample rate, and clamps the sum to -1..1.
//
// Threads: the voice controls (Play, Set..., Stop, State) are called by the game's main thread; Render may be
// called by an audio device's own thread. One small lock guards the voice table; the main thread holds it
// only to change or read a voice, the device thread for one buffer. This is the engine's one place where a
// second thread touches shared state.
//
// Playheads are fixed point (32.32 frames of the clip), so rendering n frames and Advance(n) move a voice to
// exactly the same place, and a voice ends on the same output frame whichever way it is driven.
class AudioMixer {
public:
    using VoiceId = std::uint64_t;
    static constexpr int kChannels = 2;
    static constexpr std::size_t kMaxVoices = 256;
    // Playback rates are clamped to 0..kMaxPitch; a voice at rate 0 is silent and does not move.
    static constexpr float kMaxPitch = 16.f;

    struct VoiceSettings {
        float gain = 1.f;  // clamped to 0..1
        float pitch = 1.f;
        bool loop = false;
        bool paused = false;
        double startSeconds = 0;  // where in the clip it starts
    };

    struct VoiceState {
        bool exists = false;  // false once the voice ended (a non-looping clip ran out) or was stopped
        bool paused = false;
        double seconds = 0;  // playhead, seconds into the clip
    };

    explicit AudioMixer(int sampleRate = 48000);
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int sampleRate() const { return sampleRate_; }

    // A new voice; 0 (nothing plays) for a null or empty clip or when kMaxVoices already play.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    // Each does nothing for a voice that no longer exists.
    void SetGain(VoiceId id, float gain);
    void SetPitch(VoiceId id, float pitch);
    void SetLoop(VoiceId id, bool loop);
    void SetPaused(VoiceId id, bool paused);
    void Seek(VoiceId id, double seconds);
    void Stop(VoiceId id);
    VoiceState State(VoiceId id) const;
    std::size_t voiceCount() const;

    // Mixes `frames` frames (2 floats each) into `out`, overwriting it, and moves the voices on. Voices that
    // end are removed. Safe on any thread; never throws.
    void Render(float* out, std::size_t frames) noexcept;
    // Moves the voices on by `frames` frames as Render would, without mixing (a device with no output).
    void Advance(std::size_t frames) noexcept;

private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        std::uint64_t position = 0;  // 32.32 fixed-point frames of the clip
        std::uint64_t step = 0;      // per output frame
        float gain = 1.f;
        float pitch = 1.f;
        bool loop = false;
        bool paused = false;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    std::uint64_t StepFor(const AudioClip& clip, float pitch) const;
    static std::uint64_t End(const Voice& v);

    const int sampleRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace Tovu::Engine
