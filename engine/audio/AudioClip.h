#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"

namespace Tovu::Engine {

class AssetTypeRegistry;

// A sound in memory: interleaved float samples (-1..1) of one or two channels at a sample rate. A data asset:
// shared, never changed after it is made, so the mixer's thread may read it while the game holds it.
class AudioClip : public Object {
public:
    static constexpr int kMinSampleRate = 1000;
    static constexpr int kMaxSampleRate = 384000;
    static constexpr int kMaxChannels = 2;
    // The most samples (all channels) a clip may hold: 128 MiB of floats, about six minutes of stereo at
    // 48 kHz. Decoders refuse anything larger instead of trying to allocate it.
    static constexpr std::size_t kMaxSamples = std::size_t{1} << 25;

    enum class Waveform { Sine, Square };

    // A generated beep: the game's placeholder sounds are tones made here rather than files.
    struct ToneSettings {
        float frequency = 440.f;  // Hz, above 0 and below half the sample rate
        float duration = 0.15f;   // seconds, 0..60
        Waveform waveform = Waveform::Sine;
        float amplitude = 0.5f;  // peak, 0..1
        float attack = 0.005f;   // seconds of linear rise at the start
        float release = 0.05f;   // seconds of linear fall to silence at the end
        int sampleRate = 48000;
        int channels = 1;
    };

    // Takes `samples` as they are (interleaved); a value that is not finite becomes 0. Throws
    // ArgumentException for a sample rate or channel count out of range, a sample count that is not a whole
    // number of frames, or more than kMaxSamples.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Frames (samples per channel).
    std::size_t samples() const { return data_.size() / static_cast<std::size_t>(channels_); }
    // Seconds.
    float length() const { return static_cast<float>(static_cast<double>(samples()) / sampleRate_); }
    const std::vector<float>& data() const { return data_; }

    // A tone; ArgumentOutOfRangeException for settings out of range. An attack and release longer than the
    // tone together are shortened in proportion.
    static std::shared_ptr<AudioClip> Tone(std::string name, const ToneSettings& settings);
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float duration,
                                           Waveform waveform = Waveform::Sine, float amplitude = 0.5f);

    // Decoders; FormatException (naming `name`) when the bytes are not a sound they can read.
    static std::shared_ptr<AudioClip> FromWav(const std::string& bytes, std::string name);
    static std::shared_ptr<AudioClip> FromOgg(const std::string& bytes, std::string name);
    // WAV or OGG Vorbis, told apart by the file's first bytes.
    static std::shared_ptr<AudioClip> Decode(const std::string& bytes, std::string name);

    // Lets the AssetDatabase load "<path>.wav" and "<path>.ogg" as clips. Call once at start.
    static void RegisterFileLoaders(AssetTypeRegistry& registry);

private:
    int sampleRate_;
    int channels_;
    std::vector<float> data_;
};

}  // namespace Tovu::Engine
