/*
 * Makes clips either by synthesising a tone or by decoding the bytes of a WAV or OGG file. Both
 * ways end in the constructor, which checks the rate, channel count and sample count again, so a
 * finished clip keeps those rules wherever its samples came from. Decode chooses the format by the
 * leading bytes and hands over to FromWav or FromOgg, while the registered file loaders are chosen
 * by extension and name the clip after the file.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioDecoder.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::Engine {

namespace {

std::shared_ptr<AudioClip> Make(std::string name, AudioDecoder::Result decoded) {
    return std::make_shared<AudioClip>(std::move(name), decoded.sampleRate, decoded.channels,
                                       std::move(decoded.samples));
}

// "Sounds/Click.wav" -> "Click"; the database renames loaded assets after their path anyway.
std::string FileStem(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = stem.find_last_of('.');
    // A leading dot is not an extension, so ".wav" stays ".wav" instead of becoming an empty name.
    // Just the last extension goes: "a.b.wav" gives "a.b".
    if (dot != std::string::npos && dot > 0) {
        stem.resize(dot);
    }
    return stem;
}

void CheckRange(bool ok, const std::string& message) {
    if (!ok) {
        throw ArgumentOutOfRangeException("AudioClip.Tone: " + message);
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : Object(std::move(name)), sampleRate_(sampleRate), channels_(channels), data_(std::move(samples)) {
    if (sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate) {
        throw ArgumentOutOfRangeException("AudioClip: the sample rate " + std::to_string(sampleRate) +
                                          " Hz is out of range");
    }
    if (channels < 1 || channels > kMaxChannels) {
        throw ArgumentOutOfRangeException("AudioClip: " + std::to_string(channels) +
                                          " channels are not supported (only mono and stereo)");
    }
    // Must follow the channel check, since a count of 0 would divide by zero here. An empty vector
    // passes and makes a clip of 0 frames.
    if (data_.size() % static_cast<std::size_t>(channels) != 0) {
        throw ArgumentException("AudioClip: " + std::to_string(data_.size()) +
                                " samples are not whole frames of " + std::to_string(channels) + " channels");
    }
    if (data_.size() > kMaxSamples) {
        throw ArgumentException("AudioClip: " + std::to_string(data_.size()) + " samples are too many");
    }
    // Finite values beyond -1..1 are kept as they are; there is no clamping.
    for (float& v : data_) {
        if (!std::isfinite(v)) {
            v = 0.f;
        }
    }
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, const ToneSettings& s) {
    // The conditions state what is allowed rather than what is not, so a NaN setting fails its
    // comparison and throws.
    CheckRange(s.sampleRate >= kMinSampleRate && s.sampleRate <= kMaxSampleRate, "sample rate out of range");
    CheckRange(s.channels >= 1 && s.channels <= kMaxChannels, "only mono and stereo tones");
    CheckRange(s.frequency > 0 && s.frequency < s.sampleRate / 2.f, "frequency out of range");
    CheckRange(s.duration >= 0 && s.duration <= 60, "duration out of range");
    CheckRange(s.amplitude >= 0 && s.amplitude <= 1, "amplitude out of range");
    // The finite test is needed because infinity passes ">= 0"; scaling it down below would then
    // multiply infinity by 0 and give NaN.
    CheckRange(s.attack >= 0 && s.release >= 0 && std::isfinite(s.attack) && std::isfinite(s.release),
               "attack and release must be 0 or more");

    const auto frames =
        static_cast<std::size_t>(std::llround(static_cast<double>(s.duration) * s.sampleRate));
    double attack = s.attack;
    double release = s.release;
    // With a duration of 0.01 s and 0.02 s each of attack and release, the scale is 0.25 and both
    // become 0.005 s, so the ramps meet in the middle.
    if (attack + release > s.duration && attack + release > 0) {
        const double scale = s.duration / (attack + release);
        attack *= scale;
        release *= scale;
    }
    const double attackFrames = attack * s.sampleRate;
    const double releaseFrames = release * s.sampleRate;

    std::vector<float> data(frames * static_cast<std::size_t>(s.channels));
    for (std::size_t i = 0; i < frames; ++i) {
        // The phase is computed from the frame index, not added up, so rounding errors do not
        // build up over a long tone. At 100 Hz and 8000 Hz, frame 50 has phase 0.625, the negative
        // half of a square wave.
        double phase =
            std::fmod(static_cast<double>(s.frequency) * static_cast<double>(i) / s.sampleRate, 1.0);
        double wave =
            s.waveform == Waveform::Sine ? std::sin(2 * std::numbers::pi * phase) : (phase < 0.5 ? 1 : -1);
        double envelope = 1;
        // An attack of 0 skips the ramp and its division, so the tone starts at full height.
        // Otherwise 0.005 s at 48 kHz is 240 frames, and frame 120 is at half height.
        if (attackFrames > 0) {
            envelope = std::min(envelope, static_cast<double>(i) / attackFrames);
        }
        if (releaseFrames > 0) {
            // Reaches 0 on the last frame, so the tone ends without a click.
            envelope = std::min(envelope, static_cast<double>(frames - 1 - i) / releaseFrames);
        }
        const auto v = static_cast<float>(s.amplitude * wave * envelope);
        for (int c = 0; c < s.channels; ++c) {
            data[i * static_cast<std::size_t>(s.channels) + static_cast<std::size_t>(c)] = v;
        }
    }
    return std::make_shared<AudioClip>(std::move(name), s.sampleRate, s.channels, std::move(data));
}

std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float frequency, float duration,
                                           Waveform waveform, float amplitude) {
    ToneSettings s;
    s.frequency = frequency;
    s.duration = duration;
    s.waveform = waveform;
    s.amplitude = amplitude;
    return Tone(std::move(name), s);
}

std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, std::string name) {
    // The name is copied, not moved, because the order in which arguments are evaluated is not
    // fixed: a move could empty it before the decoder uses it in an error message.
    return Make(name, AudioDecoder::DecodeWav(bytes, name));
}

std::shared_ptr<AudioClip> AudioClip::FromOgg(const std::string& bytes, std::string name) {
    return Make(name, AudioDecoder::DecodeOgg(bytes, name));
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& bytes, std::string name) {
    if (AudioDecoder::LooksLikeWav(bytes)) {
        return FromWav(bytes, std::move(name));
    }
    if (AudioDecoder::LooksLikeOgg(bytes)) {
        return FromOgg(bytes, std::move(name));
    }
    // The name is still intact here, as the moves above happen just in branches that return.
    throw FormatException(name + ": not a WAV or OGG file");
}

void AudioClip::RegisterFileLoaders(AssetTypeRegistry& registry) {
    registry.RegisterFileLoader(
        ".wav", [](const std::string& bytes, const std::string& path) -> std::shared_ptr<Object> {
            return FromWav(bytes, FileStem(path));
        });
    registry.RegisterFileLoader(
        ".ogg", [](const std::string& bytes, const std::string& path) -> std::shared_ptr<Object> {
            return FromOgg(bytes, FileStem(path));
        });
}

}  // namespace Tovu::Engine
