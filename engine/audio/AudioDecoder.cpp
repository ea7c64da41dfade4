/*
 * Turns the bytes of a WAV or OGG Vorbis file into interleaved float samples with their rate and
 * channel count. WAV is parsed here: a walk over the chunks finds the format and the data, and the
 * samples are converted after the walk. OGG goes through vorbisfile, which reads the bytes by way
 * of the Stream callbacks. Both paths apply the limits of AudioClip before storing samples, and
 * report bad input through Fail as a FormatException that starts with the caller's name for the
 * sound.
 */
#include "engine/audio/AudioDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/base/Exception.h"

namespace Tovu::Engine {

namespace {

// Never returns, and the callers count on it: the checks are plain if statements with nothing
// after the call, and later code divides by values they have ruled out as 0.
[[noreturn]] void Fail(const std::string& what, const std::string& message) {
    throw FormatException(what + ": " + message);
}

float Finite(float v) {
    return std::isfinite(v) ? v : 0.f;
}

// Little-endian fields at an offset the caller has already bounds-checked.
std::uint16_t Le16(const unsigned char* p) {
    // The low byte comes first: 0x44 0xAC gives 0xAC44, which is 44100.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t Le32(const unsigned char* p) {
    // Each byte is widened to unsigned before the shift, because a high byte of 0x80 or more
    // shifted by 24 would not fit a signed int.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// The tail shared by the WAVE_FORMAT_EXTENSIBLE sub-format GUIDs; their first two bytes are the format tag.
constexpr unsigned char kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                              0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

struct WavFormat {
    // After ReadFormat this is kFormatPcm or kFormatFloat; the extensible tag has been replaced by
    // the one inside the sub-format.
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    // Bytes per frame, over all channels. ReadFormat makes sure it equals channels * bits / 8 and
    // so is never 0.
    int blockAlign = 0;
};

// Expects `size` readable bytes at `p`, which the chunk walk has checked. The returned format is
// one that ReadSample can convert.
WavFormat ReadFormat(const unsigned char* p, std::uint32_t size, const std::string& what) {
    if (size < 16) {
        Fail(what, "the 'fmt ' chunk is too short (" + std::to_string(size) + " bytes)");
    }
    WavFormat f;
    f.tag = Le16(p);
    f.channels = Le16(p + 2);
    const std::uint32_t rate = Le32(p + 4);
    f.blockAlign = Le16(p + 12);
    f.bits = Le16(p + 14);
    if (f.tag == kFormatExtensible) {
        // The sub-format GUID takes bytes 24 to 39, hence the 40 bytes needed before it is read.
        if (size < 40) {
            Fail(what, "the extensible 'fmt ' chunk is too short (" + std::to_string(size) + " bytes)");
        }
        if (std::memcmp(p + 26, kSubFormatTail, sizeof kSubFormatTail) != 0) {
            Fail(what, "the extensible sub-format is not supported");
        }
        f.tag = Le16(p + 24);
    }
    if (f.channels == 0) {
        Fail(what, "the file has no channels");
    }
    if (f.channels > AudioClip::kMaxChannels) {
        Fail(what, std::to_string(f.channels) + " channels are not supported (only mono and stereo)");
    }
    // Compared while still unsigned, so a huge rate is refused here instead of turning negative in
    // the cast to int.
    if (rate < static_cast<std::uint32_t>(AudioClip::kMinSampleRate) ||
        rate > static_cast<std::uint32_t>(AudioClip::kMaxSampleRate)) {
        Fail(what, "the sample rate " + std::to_string(rate) + " Hz is out of range");
    }
    f.sampleRate = static_cast<int>(rate);
    if (f.tag == kFormatPcm) {
        if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32) {
            Fail(what, std::to_string(f.bits) + "-bit PCM is not supported");
        }
    } else if (f.tag == kFormatFloat) {
        if (f.bits != 32) {
            Fail(what, std::to_string(f.bits) + "-bit float samples are not supported");
        }
    } else {
        Fail(what, "the sample format " + std::to_string(f.tag) + " is not supported (only PCM and float)");
    }
    // DecodeWav relies on this match: it divides by the block size and then steps through the data
    // by bits / 8. For 16-bit stereo the block must be 2 * 16 / 8 = 4 bytes.
    if (f.blockAlign != f.channels * f.bits / 8) {
        Fail(what, "the block size " + std::to_string(f.blockAlign) + " does not match " +
                       std::to_string(f.channels) + " channels of " + std::to_string(f.bits) + " bits");
    }
    return f;
}

float ReadSample(const unsigned char* p, const WavFormat& f) {
    switch (f.bits) {
        case 8:
            // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
            // gives about 0.992.
            return (static_cast<int>(p[0]) - 128) / 128.f;
        case 16:
            // The cast to a signed type restores the sign: 0x8000 becomes -32768 and so -1, while
            // 0x7FFF ends just below 1.
            return static_cast<float>(static_cast<std::int16_t>(Le16(p))) / 32768.f;
        case 24: {
            std::int32_t v = static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Extends the sign of the 24-bit value by hand: 0x800000 is 8388608, less 16777216 is
            // -8388608, which scales to -1.
            if (v & 0x800000) {
                v -= 0x1000000;
            }
            return static_cast<float>(v) / 8388608.f;
        }
        // Just 32-bit samples get here, since ReadFormat refuses other sizes. The tag then decides
        // between float and integer.
        default: {
            const std::uint32_t raw = Le32(p);
            if (f.tag == kFormatFloat) {
                float v;
                // Copies the bits unchanged into a float; a numeric cast would convert the
                // integer's value instead.
                std::memcpy(&v, &raw, sizeof v);
                return Finite(v);
            }
            // A double holds each 32-bit integer exactly, so precision is lost just once, in the
            // final cast to float.
            return static_cast<float>(static_cast<double>(static_cast<std::int32_t>(raw)) / 2147483648.0);
        }
    }
}

// vorbisfile reads the stream through these, from memory.
struct MemoryStream {
    // Borrowed from the caller's string, which must outlive the stream. The callbacks keep `pos`
    // between 0 and `size`, and their unsigned subtractions depend on that.
    const unsigned char* data;
    std::size_t size;
    std::size_t pos;
};

std::size_t StreamRead(void* out, std::size_t size, std::size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) {
        return 0;
    }
    // Hands out whole items, as fread does: with 10 bytes left and items of 4, it copies 2 items
    // and leaves 2 bytes. Dividing the rest by the size avoids a product of count and size that
    // could overflow.
    const std::size_t items = std::min(count, (s->size - s->pos) / size);
    std::memcpy(out, s->data + s->pos, items * size);
    s->pos += items * size;
    return items;
}

// Follows fseek: 0 for success, -1 for a bad origin or a target outside the data. A refused seek
// leaves the position as it was.
int StreamSeek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    std::size_t base = 0;
    switch (whence) {
        case SEEK_SET:
            base = 0;
            break;
        case SEEK_CUR:
            base = s->pos;
            break;
        case SEEK_END:
            base = s->size;
            break;
        default:
            return -1;
    }
    if (offset >= 0) {
        // Compares with the room left after `base`, which cannot wrap because `base` is at most
        // the size. Landing exactly on the end is allowed.
        if (static_cast<std::uint64_t>(offset) > s->size - base) {
            return -1;
        }
        s->pos = base + static_cast<std::size_t>(offset);
    } else {
        // -(offset + 1) + 1 avoids negating the smallest int64.
        const std::uint64_t back = static_cast<std::uint64_t>(-(offset + 1)) + 1;
        // For a size of 100, SEEK_END and an offset of -30, `back` is 30 and the new position is
        // 70.
        if (back > base) {
            return -1;
        }
        s->pos = base - static_cast<std::size_t>(back);
    }
    return 0;
}

long StreamTell(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->pos);
}

// Clears the decoder state once ov_open_callbacks has succeeded.
struct VorbisFileGuard {
    // Must point to a file that was opened successfully. The guard runs on a throw from Fail as
    // well as on a normal return.
    OggVorbis_File* file;
    ~VorbisFileGuard() { ov_clear(file); }
};

}  // namespace

bool AudioDecoder::LooksLikeWav(const std::string& bytes) {
    // Bytes 4 to 7 hold the RIFF size, which is not judged here; DecodeWav checks it.
    return bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
}

bool AudioDecoder::LooksLikeOgg(const std::string& bytes) {
    return bytes.size() >= 4 && bytes.compare(0, 4, "OggS") == 0;
}

AudioDecoder::Result AudioDecoder::DecodeWav(const std::string& bytes, const std::string& what) {
    if (bytes.size() < 12) {
        Fail(what, "too short for a WAV file (" + std::to_string(bytes.size()) + " bytes)");
    }
    if (!LooksLikeWav(bytes)) {
        Fail(what, "not a RIFF WAVE file");
    }
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // Held in 64 bits so that adding 8 below cannot wrap, even for a declared size of 0xFFFFFFFF.
    const std::uint64_t riffSize = Le32(p + 4);
    // The size counts the 4 bytes of "WAVE", so a smaller value would put `end` before the first
    // chunk at 12 and make `end - pos` wrap in the loop.
    if (riffSize < 4) {
        Fail(what, "the RIFF size " + std::to_string(riffSize) + " is too small");
    }
    if (riffSize + 8 > bytes.size()) {
        Fail(what, "the file is cut short: it declares " + std::to_string(riffSize + 8) + " bytes and has " +
                       std::to_string(bytes.size()));
    }
    // Bytes after the declared RIFF size are ignored.
    const std::size_t end = static_cast<std::size_t>(riffSize) + 8;

    bool haveFormat = false;
    WavFormat format;
    bool haveData = false;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;

    std::size_t pos = 12;
    // `pos` never passes `end`, which keeps this subtraction valid. Fewer than 8 bytes left cannot
    // hold a chunk header and are skipped.
    while (end - pos >= 8) {
        const std::string id = bytes.substr(pos, 4);
        const std::uint32_t size = Le32(p + pos + 4);
        pos += 8;
        // Compares with what is left rather than adding to `pos`, so a huge size cannot overflow
        // the sum.
        if (size > end - pos) {
            Fail(what,
                 "the '" + id + "' chunk (" + std::to_string(size) + " bytes) runs past the end of the file");
        }
        if (id == "fmt ") {
            if (haveFormat) {
                Fail(what, "the file has two 'fmt ' chunks");
            }
            format = ReadFormat(p + pos, size, what);
            haveFormat = true;
        } else if (id == "data") {
            if (haveData) {
                Fail(what, "the file has two 'data' chunks");
            }
            // Just the place is noted, so the data may come before the format. Chunks with other
            // ids are passed over.
            dataOffset = pos;
            dataSize = size;
            haveData = true;
        }
        // Chunks are padded to an even size; a missing pad byte at the very end is tolerated.
        pos += size;
        if ((size & 1) != 0 && pos < end) {
            ++pos;
        }
    }
    if (!haveFormat) {
        Fail(what, "the file has no 'fmt ' chunk");
    }
    if (!haveData) {
        Fail(what, "the file has no 'data' chunk");
    }

    // Bytes that do not fill a frame are dropped: 10 bytes in blocks of 4 make 2 frames. An empty
    // data chunk gives an empty result.
    const std::size_t frames = dataSize / static_cast<std::size_t>(format.blockAlign);
    const std::size_t total = frames * static_cast<std::size_t>(format.channels);
    // Checked before the resize, so an oversized file is refused without allocating its samples.
    if (total > AudioClip::kMaxSamples) {
        Fail(what, "the sound is too long (" + std::to_string(total) + " samples)");
    }
    Result r;
    r.sampleRate = format.sampleRate;
    r.channels = format.channels;
    r.samples.resize(total);
    const std::size_t step = static_cast<std::size_t>(format.bits / 8);
    const unsigned char* in = p + dataOffset;
    for (std::size_t i = 0; i < total; ++i) {
        r.samples[i] = ReadSample(in + i * step, format);
    }
    return r;
}

AudioDecoder::Result AudioDecoder::DecodeOgg(const std::string& bytes, const std::string& what) {
    if (!LooksLikeOgg(bytes)) {
        Fail(what, "not an OGG file");
    }
    MemoryStream stream{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0};
    // There is no close callback, because the bytes belong to the caller and vorbisfile has
    // nothing to release.
    ov_callbacks callbacks{StreamRead, StreamSeek, nullptr, StreamTell};
    OggVorbis_File file;
    const int opened = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks);
    if (opened < 0) {
        // On failure vorbisfile has already released what it made.
        Fail(what, "not a readable OGG Vorbis stream (error " + std::to_string(opened) + ")");
    }
    // Declared after `stream` and `file`, so it is destroyed first and ov_clear runs while both
    // still exist.
    VorbisFileGuard guard{&file};

    const vorbis_info* info = ov_info(&file, -1);
    if (!info) {
        Fail(what, "the stream has no Vorbis header");
    }
    const int channels = info->channels;
    const long rate = info->rate;
    if (channels <= 0) {
        Fail(what, "the file has no channels");
    }
    if (channels > AudioClip::kMaxChannels) {
        Fail(what, std::to_string(channels) + " channels are not supported (only mono and stereo)");
    }
    if (rate < AudioClip::kMinSampleRate || rate > AudioClip::kMaxSampleRate) {
        Fail(what, "the sample rate " + std::to_string(rate) + " Hz is out of range");
    }
    // An OGG file may chain several streams with formats of their own. The result has a single
    // rate and channel count, so each link must match the first format read.
    const long links = ov_streams(&file);
    for (long i = 0; i < links; ++i) {
        const vorbis_info* link = ov_info(&file, static_cast<int>(i));
        if (!link || link->channels != channels || link->rate != rate) {
            Fail(what, "the chained stream changes its format");
        }
    }

    Result r;
    r.sampleRate = static_cast<int>(rate);
    r.channels = channels;
    const ogg_int64_t declared = ov_pcm_total(&file, -1);
    // An unknown total comes back negative and just skips the reserve; the loop below checks the
    // length by itself.
    if (declared > 0) {
        // Dividing the limit avoids overflowing a product with the declared count. For stereo it
        // allows 16777216 frames.
        if (static_cast<std::uint64_t>(declared) >
            AudioClip::kMaxSamples / static_cast<std::size_t>(channels)) {
            Fail(what, "the sound is too long (" + std::to_string(declared) + " frames)");
        }
        r.samples.reserve(static_cast<std::size_t>(declared) * static_cast<std::size_t>(channels));
    }

    int holes = 0;
    int link = 0;
    while (true) {
        float** pcm = nullptr;
        const long frames = ov_read_float(&file, &pcm, 4096, &link);
        if (frames == 0) {
            break;
        }
        if (frames == OV_HOLE) {
            // A gap in the data (a lost page): decoding goes on after it, but not forever.
            if (++holes > 64) {
                Fail(what, "the stream is too damaged to read");
            }
            continue;
        }
        if (frames < 0) {
            Fail(what, "the stream is damaged (error " + std::to_string(frames) + ")");
        }
        const std::size_t n = static_cast<std::size_t>(frames);
        // Repeats the limit on what was really decoded, since the declared total may be missing or
        // wrong.
        if (r.samples.size() + n * static_cast<std::size_t>(channels) > AudioClip::kMaxSamples) {
            Fail(what, "the sound is too long");
        }
        for (std::size_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                // vorbisfile gives one array per channel; this order interleaves them, so stereo
                // is stored as left, right, left, right.
                r.samples.push_back(Finite(pcm[c][i]));
            }
        }
    }
    return r;
}

}  // namespace Tovu::Engine
