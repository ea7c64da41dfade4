#pragma once

#include <string>
#include <vector>

namespace Tovu::Engine {

// Sound files to interleaved float samples. Input is untrusted: every size field is checked against the bytes
// actually there and against AudioClip's limits, so a damaged file is a FormatException naming `what`, never
// a read past the end or an allocation the file cannot back.
class AudioDecoder {
public:
    struct Result {
        int sampleRate = 0;
        int channels = 0;
        std::vector<float> samples;  // interleaved
    };

    // RIFF WAVE: PCM integers of 8, 16, 24 or 32 bits and 32-bit floats (plain or WAVE_FORMAT_EXTENSIBLE),
    // one or two channels. Chunks may come in any order; unknown chunks are skipped. A trailing partial frame
    // is dropped.
    static Result DecodeWav(const std::string& bytes, const std::string& what);
    // OGG Vorbis, one or two channels; every link of a chained stream must share the first link's format.
    static Result DecodeOgg(const std::string& bytes, const std::string& what);

    static bool LooksLikeWav(const std::string& bytes);
    static bool LooksLikeOgg(const std::string& bytes);
};

}  // namespace Tovu::Engine
