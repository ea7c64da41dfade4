#pragma once

// Helpers for the audio tests: WAV files built byte by byte and simple clips with known samples.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Tovu::Engine::AudioTest {

inline void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A RIFF chunk: id, size, payload and the pad byte for an odd size.
inline std::string Chunk(const std::string& id, const std::string& payload, bool pad = true) {
    std::string out = id;
    PutLe(out, static_cast<std::uint32_t>(payload.size()), 4);
    out += payload;
    if (pad && payload.size() % 2 == 1) {
        out.push_back('\0');
    }
    return out;
}

// The 16-byte body of a plain 'fmt ' chunk.
inline std::string FormatBody(int tag, int channels, int rate, int bits, int blockAlign = -1) {
    if (blockAlign < 0) {
        blockAlign = channels * bits / 8;
    }
    std::string out;
    PutLe(out, static_cast<std::uint32_t>(tag), 2);
    PutLe(out, static_cast<std::uint32_t>(channels), 2);
    PutLe(out, static_cast<std::uint32_t>(rate), 4);
    PutLe(out, static_cast<std::uint32_t>(rate * blockAlign), 4);
    PutLe(out, static_cast<std::uint32_t>(blockAlign), 2);
    PutLe(out, static_cast<std::uint32_t>(bits), 2);
    return out;
}

// The 40-byte body of a WAVE_FORMAT_EXTENSIBLE 'fmt ' chunk whose sub-format is `tag`.
inline std::string ExtensibleFormatBody(int tag, int channels, int rate, int bits) {
    std::string out = FormatBody(0xFFFE, channels, rate, bits);
    PutLe(out, 22, 2);                                // extension size
    PutLe(out, static_cast<std::uint32_t>(bits), 2);  // valid bits
    PutLe(out, channels == 1 ? 0x4u : 0x3u, 4);       // speaker mask
    PutLe(out, static_cast<std::uint32_t>(tag), 2);   // sub-format GUID ...
    const unsigned char tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                    0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    out.append(reinterpret_cast<const char*>(tail), sizeof tail);
    return out;
}

// "RIFF" <size> "WAVE" and the chunks, the size counting everything after it.
inline std::string Riff(const std::string& chunks) {
    std::string out = "RIFF";
    PutLe(out, static_cast<std::uint32_t>(chunks.size() + 4), 4);
    out += "WAVE";
    out += chunks;
    return out;
}

inline std::string Wav(int tag, int channels, int rate, int bits, const std::string& data) {
    return Riff(Chunk("fmt ", FormatBody(tag, channels, rate, bits)) + Chunk("data", data));
}

inline std::string Pcm16(const std::vector<std::int16_t>& samples) {
    std::string out;
    for (std::int16_t s : samples) {
        PutLe(out, static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

// A 16-bit WAV of `frames` frames of a rising ramp.
inline std::string RampWav16(int frames, int rate = 48000, int channels = 1) {
    std::vector<std::int16_t> samples;
    for (int i = 0; i < frames * channels; ++i) {
        samples.push_back(static_cast<std::int16_t>((i * 37) % 30000 - 15000));
    }
    return Wav(1, channels, rate, 16, Pcm16(samples));
}

// A mono clip of `frames` frames, all `value`.
inline std::shared_ptr<AudioClip> ConstantClip(std::size_t frames, float value, int rate = 48000) {
    return std::make_shared<AudioClip>("Constant", rate, 1, std::vector<float>(frames, value));
}

// A mono clip whose frame i is `start + i * slope`.
inline std::shared_ptr<AudioClip> RampClip(std::size_t frames, float start, float slope, int rate = 48000) {
    std::vector<float> data(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        data[i] = start + static_cast<float>(i) * slope;
    }
    return std::make_shared<AudioClip>("Ramp", rate, 1, std::move(data));
}

}  // namespace Tovu::Engine::AudioTest
