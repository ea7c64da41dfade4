/*
 * Builds WAV files from raw chunks and encodes OGG files in memory with libvorbisenc, then checks
 * what AudioDecoder and AudioClip::Decode make of them. Good input is compared sample by sample
 * for WAV and by average error for OGG, since Vorbis loses detail. Bad input comes from tables of
 * damaged headers, from cuts and from random byte changes, and there a FormatException is the only
 * failure accepted. The random generators have fixed seeds, so a failing round comes back on the
 * next run.
 */
#include "engine/audio/AudioDecoder.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/base/Exception.h"
#include "engine/base/Random.h"

namespace Tovu::Engine {
namespace {

using namespace AudioTest;

// Copies the bit pattern of each float instead of converting its value, so the not-a-number and
// infinity inputs reach the file unchanged.
std::string FloatBytes(const std::vector<float>& values) {
    std::string out;
    for (float v : values) {
        std::uint32_t raw;
        std::memcpy(&raw, &v, sizeof raw);
        PutLe(out, raw, 4);
    }
    return out;
}

// Casting to unsigned keeps the two's complement pattern, and the low `bytes` bytes of it are what
// a narrower sample needs: with 3 bytes, -1 becomes ff ff ff and -8388608 becomes 00 00 80.
std::string IntBytes(const std::vector<std::int32_t>& values, int bytes) {
    std::string out;
    for (std::int32_t v : values) {
        PutLe(out, static_cast<std::uint32_t>(v), bytes);
    }
    return out;
}

// One file together with the result it must decode to; `samples` is interleaved, like the
// decoder's output.
struct WavCase {
    const char* label;
    std::string file;
    int sampleRate;
    int channels;
    std::vector<float> samples;
};

// Integer samples are expected as the value divided by half the range, so the lowest code gives
// exactly -1 and the highest stays just under 1. An 8-bit sample is centred on 128 first: 0x40 is
// 64, and (64 - 128) / 128 is -0.5.
TEST(WavDecodeTest, ReadsEverySupportedSampleFormat) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The 8-bit strings carry an explicit length, without which the first one would end at its
    // leading zero byte. In the partial-frame case three 16-bit values make one stereo frame of 4
    // bytes plus 2 left over, so two samples are expected. "abc" and the seven x's have odd sizes,
    // so the decoder has to step over a pad byte to find the next chunk.
    const std::vector<WavCase> cases = {
        {"8-bit unsigned",
         Wav(1, 1, 8000, 8, std::string("\x00\x80\xff\x40", 4)),
         8000,
         1,
         {-1.f, 0.f, 127.f / 128.f, -0.5f}},
        {"16-bit stereo",
         Wav(1, 2, 44100, 16, Pcm16({-32768, 32767, 0, 16384})),
         44100,
         2,
         {-1.f, 32767.f / 32768.f, 0.f, 0.5f}},
        {"24-bit",
         Wav(1, 1, 48000, 24, IntBytes({-8388608, 8388607, 4194304, -1}, 3)),
         48000,
         1,
         {-1.f, 8388607.f / 8388608.f, 0.5f, -1.f / 8388608.f}},
        {"32-bit integer",
         Wav(1, 1, 48000, 32, IntBytes({std::numeric_limits<std::int32_t>::min(), 1 << 30}, 4)),
         48000,
         1,
         {-1.f, 0.5f}},
        {"32-bit float, not-finite values silenced",
         Wav(3, 2, 22050, 32, FloatBytes({0.25f, -0.75f, nan, inf})),
         22050,
         2,
         {0.25f, -0.75f, 0.f, 0.f}},
        {"extensible 16-bit",
         Riff(Chunk("fmt ", ExtensibleFormatBody(1, 1, 48000, 16)) + Chunk("data", Pcm16({8192, -8192}))),
         48000,
         1,
         {0.25f, -0.25f}},
        {"extensible float",
         Riff(Chunk("fmt ", ExtensibleFormatBody(3, 1, 48000, 32)) + Chunk("data", FloatBytes({0.5f}))),
         48000,
         1,
         {0.5f}},
        {"unknown and odd-sized chunks skipped, data before fmt",
         Riff(Chunk("LIST", "abc") + Chunk("data", Pcm16({16384})) +
              Chunk("fmt ", FormatBody(1, 1, 16000, 16)) + Chunk("junk", std::string(7, 'x'))),
         16000,
         1,
         {0.5f}},
        {"trailing partial frame dropped",
         Wav(1, 2, 48000, 16, Pcm16({16384, -16384, 100})),
         48000,
         2,
         {0.5f, -0.5f}},
        {"empty data", Wav(1, 1, 48000, 16, ""), 48000, 1, {}},
        {"missing pad byte at the very end",
         Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 8)) +
              Chunk("data", std::string("\x80\x80\x80", 3), false)),
         8000,
         1,
         {0.f, 0.f, 0.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const AudioDecoder::Result r = AudioDecoder::DecodeWav(c.file, "test.wav");
        EXPECT_EQ(r.sampleRate, c.sampleRate);
        EXPECT_EQ(r.channels, c.channels);
        // Stops the case on a wrong count, because the loop below indexes both vectors by the
        // expected size.
        ASSERT_EQ(r.samples.size(), c.samples.size());
        for (std::size_t i = 0; i < c.samples.size(); ++i) {
            EXPECT_FLOAT_EQ(r.samples[i], c.samples[i]) << "sample " << i;
        }
    }
}

// `message` is matched as a substring, so the rest of the wording can change without touching the
// table.
struct BadWavCase {
    const char* label;
    std::string file;
    const char* message;  // part of the failure's text
};

TEST(WavDecodeTest, RejectsDamagedFilesWithAClearMessage) {
    const std::string fmt16 = Chunk("fmt ", FormatBody(1, 1, 48000, 16));
    std::string truncated = Wav(1, 1, 48000, 16, Pcm16({1, 2, 3, 4, 5, 6}));
    // Takes 5 of the 12 sample bytes away and leaves the sizes in the headers alone, so they
    // promise more than the file has.
    truncated.resize(truncated.size() - 5);
    // A data chunk that claims more than the file holds, inside a RIFF size that matches the file.
    std::string longData = "data";
    // Claims 1000 bytes where only the 4 bytes of two samples follow.
    PutLe(longData, 1000, 4);
    longData += Pcm16({1, 2});
    std::string hugeChunk = "fmt ";
    // A size that would wrap a 32-bit sum: the chunk's body starts at byte 20, and 20 + 0xFFFFFFF0
    // is 4 in 32 bits, which would look like an offset inside the file.
    PutLe(hugeChunk, 0xFFFFFFF0u, 4);
    hugeChunk += FormatBody(1, 1, 48000, 16);
    std::string riffTooSmall = Wav(1, 1, 48000, 16, Pcm16({1}));
    // Bytes 4 to 7 are the RIFF size, lowest byte first. A size of 2 does not even cover the four
    // letters of "WAVE" that it has to include.
    riffTooSmall[4] = 2;
    riffTooSmall[5] = riffTooSmall[6] = riffTooSmall[7] = 0;

    // Literals with zero bytes inside are given their length, or they would be cut at the first
    // zero. In the block size case two channels of 16 bits need 4 bytes a frame, while the header
    // says 3.
    const std::vector<BadWavCase> cases = {
        {"empty", "", "too short"},
        {"only a header", "RIFF", "too short"},
        {"not RIFF", std::string("RIFX\x10\0\0\0WAVEfmt ", 16), "not a RIFF WAVE"},
        {"not WAVE", std::string("RIFF\x04\0\0\0AVI ", 12), "not a RIFF WAVE"},
        {"cut short", truncated, "cut short"},
        {"RIFF size below its own header", riffTooSmall, "too small"},
        {"data chunk larger than the file", Riff(fmt16 + longData), "'data' chunk (1000 bytes) runs past"},
        {"chunk size near 4 GiB", Riff(hugeChunk), "runs past the end"},
        {"fmt chunk too short", Riff(Chunk("fmt ", std::string(10, '\0')) + Chunk("data", "")), "too short"},
        {"extensible fmt too short",
         Riff(Chunk("fmt ", FormatBody(0xFFFE, 1, 48000, 16)) + Chunk("data", "")),
         "extensible 'fmt ' chunk is too short"},
        {"zero channels", Wav(1, 0, 48000, 16, ""), "no channels"},
        {"six channels", Wav(1, 6, 48000, 16, ""), "6 channels are not supported"},
        {"zero sample rate", Wav(1, 1, 0, 16, ""), "sample rate 0 Hz"},
        {"absurd sample rate", Wav(1, 1, 10000000, 16, ""), "out of range"},
        {"12-bit PCM", Wav(1, 1, 48000, 12, ""), "12-bit PCM"},
        {"64-bit float", Wav(3, 1, 48000, 64, ""), "64-bit float"},
        {"compressed format", Wav(2, 1, 48000, 4, ""), "format 2 is not supported"},
        {"block size mismatch", Riff(Chunk("fmt ", FormatBody(1, 2, 48000, 16, 3)) + Chunk("data", "")),
         "block size 3"},
        {"no data chunk", Riff(fmt16), "no 'data' chunk"},
        {"no fmt chunk", Riff(Chunk("data", Pcm16({1}))), "no 'fmt ' chunk"},
        {"two fmt chunks", Riff(fmt16 + fmt16 + Chunk("data", "")), "two 'fmt ' chunks"},
        {"two data chunks", Riff(fmt16 + Chunk("data", "") + Chunk("data", "")), "two 'data' chunks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Reaching ADD_FAILURE means that nothing was thrown. An exception of another type is not
        // caught here and fails the whole test.
        try {
            AudioDecoder::DecodeWav(c.file, "Sounds/Bad.wav");
            ADD_FAILURE() << "decoded";
        } catch (const FormatException& e) {
            // The name passed to DecodeWav has to lead the message, so that a user can tell which
            // file is damaged.
            EXPECT_NE(e.Message().find("Sounds/Bad.wav: "), std::string::npos) << e.Message();
            EXPECT_NE(e.Message().find(c.message), std::string::npos) << e.Message();
        }
    }
}

TEST(WavDecodeTest, EveryCutAndRandomDamageFailsCleanly) {
    const std::string good =
        Riff(Chunk("LIST", "info") + Chunk("fmt ", ExtensibleFormatBody(1, 2, 48000, 16)) +
             Chunk("data", Pcm16({1, -1, 2, -2, 3, -3, 4, -4})));
    ASSERT_NO_THROW(AudioDecoder::DecodeWav(good, "good"));
    // Losing just the last byte must already fail: it belongs to a sample, and both the RIFF size
    // and the data size still count it.
    for (std::size_t n = 0; n < good.size(); ++n) {
        EXPECT_THROW(AudioDecoder::DecodeWav(good.substr(0, n), "cut"), FormatException) << n;
    }
    // Damage in random places either still decodes or is a FormatException; nothing else, and (under the
    // address sanitizer) never a read outside the bytes.
    Random random(7);
    // Each round starts from the good file and overwrites one to three bytes. The index draw
    // relies on Range leaving out its upper bound.
    for (int round = 0; round < 2000; ++round) {
        std::string bad = good;
        for (int k = random.Range(1, 4); k > 0; --k) {
            bad[static_cast<std::size_t>(random.Range(0, static_cast<int>(bad.size())))] =
                static_cast<char>(random.Range(0, 256));
        }
        try {
            const auto r = AudioDecoder::DecodeWav(bad, "damaged");
            // A sample takes at least one byte in the formats supported, so more samples than
            // bytes would mean that the decoder made some up.
            EXPECT_LE(r.samples.size(), bad.size());
        } catch (const FormatException&) {
        }
    }
}

// ---- OGG Vorbis: the tests encode their own files with libvorbisenc.

std::string EncodeOgg(int channels, int rate, const std::vector<float>& interleaved) {
    // The encoder's parts build on each other: the analysis state needs the info, the block needs
    // the analysis state, and the Ogg stream then collects the packets into pages. They are plain
    // C structs without destructors, so each one set up here has to be cleared by hand.
    vorbis_info info;
    vorbis_info_init(&info);
    // 0.6 is the variable bitrate quality, where 1.0 is the highest. The setup fails for channel
    // counts and rates the encoder has no mode for, and the info has to be cleared before the
    // throw.
    if (vorbis_encode_init_vbr(&info, channels, rate, 0.6f) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("vorbis encoder setup failed");
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    // The serial number tells logical streams in one file apart. With a single stream any value
    // does, and a constant one keeps the output repeatable.
    ogg_stream_init(&stream, 4242);

    std::string out;
    ogg_page page;
    // A page only points into the stream's own buffers, which later calls on the stream reuse, so
    // its bytes are copied out at once.
    auto append = [&out, &page] {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
    };
    ogg_packet header, commentHeader, codeHeader;
    // A Vorbis stream has to begin with these three packets in this order: identification,
    // comments, codebooks. A decoder cannot read audio without them.
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    // Flushing forces out a page that is not full yet. The format wants the first audio packet to
    // start on a fresh page, so nothing of the headers may stay behind.
    while (ogg_stream_flush(&stream, &page) != 0) {
        append();
    }
    // Encodes whatever blocks the samples submitted so far allow. The packet argument of
    // vorbis_analysis is null because the packets go through the bitrate manager, which hands them
    // out in the inner loop.
    auto drain = [&] {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                // Gives a page only once enough data has gathered; the remainder waits in the
                // stream for the final flush.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append();
                }
            }
        }
    };
    const std::size_t frames = interleaved.size() / static_cast<std::size_t>(channels);
    // Feeds at most 1024 frames at a time: 24000 frames become 23 full pieces and a last one of
    // 448.
    for (std::size_t at = 0; at < frames; at += 1024) {
        const std::size_t n = std::min<std::size_t>(1024, frames - at);
        // libvorbis wants one array per channel, so the loops below take the interleaved input
        // apart.
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
        for (std::size_t i = 0; i < n; ++i) {
            for (int c = 0; c < channels; ++c) {
                buffer[c][i] =
                    interleaved[(at + i) * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n));
        drain();
    }
    // Zero samples mark the end of the stream. The last packet then carries the true length, which
    // lets a decoder trim the padding of the final block; the tests that expect an exact sample
    // count depend on it.
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page) != 0) {
        append();
    }
    // Clears in the reverse order of the setup, so that nothing is freed while a later part still
    // refers to it.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Writes the same tone to each channel except `silentChannel`; the default of -1 matches no
// channel. The phase is computed in double, so it stays accurate over long clips.
std::vector<float> Sine(std::size_t frames, int channels, int rate, float frequency, float amplitude,
                        int silentChannel = -1) {
    std::vector<float> out;
    for (std::size_t i = 0; i < frames; ++i) {
        const float v =
            amplitude *
            static_cast<float>(std::sin(2 * std::numbers::pi * frequency * static_cast<double>(i) / rate));
        for (int c = 0; c < channels; ++c) {
            out.push_back(c == silentChannel ? 0.f : v);
        }
    }
    return out;
}

// Root mean square of the difference over [from, to). The bounds count floats, not frames, and
// have to lie inside both vectors with `from` below `to`.
double RmsDifference(const std::vector<float>& a, const std::vector<float>& b, std::size_t from,
                     std::size_t to) {
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) {
        const double d = a[i] - b[i];
        sum += d * d;
    }
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(OggDecodeTest, DecodesAMonoToneToTheSameLengthAndShape) {
    const std::vector<float> tone = Sine(24000, 1, 48000, 440.f, 0.5f);
    const std::string file = EncodeOgg(1, 48000, tone);
    const AudioDecoder::Result r = AudioDecoder::DecodeOgg(file, "tone.ogg");
    EXPECT_EQ(r.sampleRate, 48000);
    EXPECT_EQ(r.channels, 1);
    ASSERT_EQ(r.samples.size(), tone.size());
    // Leaves out 2000 samples at each end, where the tone starts and stops abruptly. The limit is
    // tight enough to catch a shift: this tone moved by a single frame would already differ by
    // about 0.0204.
    EXPECT_LT(RmsDifference(r.samples, tone, 2000, 22000), 0.02);
}

TEST(OggDecodeTest, KeepsStereoChannelsApart) {
    const std::vector<float> tone = Sine(22050, 2, 44100, 660.f, 0.6f, /*silentChannel=*/1);
    const auto clip = AudioClip::Decode(EncodeOgg(2, 44100, tone), "Stereo");
    EXPECT_EQ(clip->name(), "Stereo");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->sampleRate(), 44100);
    // samples() counts frames, not floats: 22050 of them at 44100 Hz are the half second checked
    // next.
    ASSERT_EQ(clip->samples(), 22050u);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    double left = 0, right = 0;
    for (std::size_t i = 1000; i < 21000; ++i) {
        left += clip->data()[2 * i] * clip->data()[2 * i];
        right += clip->data()[2 * i + 1] * clip->data()[2 * i + 1];
    }
    // These are sums of squares, so a factor of 1000 asks for about 30 dB between the tone and
    // what leaks into the silent channel.
    EXPECT_GT(left, 1000 * right);
    // Floats 2000 to 42000 of a stereo clip are frames 1000 to 21000, the same stretch as in the
    // loop above.
    EXPECT_LT(RmsDifference(clip->data(), tone, 2000, 42000), 0.02);
}

TEST(OggDecodeTest, GarbageAndCutFilesFailOrDecodeWhatIsThere) {
    EXPECT_THROW(AudioDecoder::DecodeOgg("", "empty.ogg"), FormatException);
    // The first four bytes are a real Ogg page mark, so this gets past a look at the signature and
    // has to fail on the contents.
    EXPECT_THROW(AudioDecoder::DecodeOgg(std::string("OggS") + std::string(200, '\x5a'), "junk.ogg"),
                 FormatException);

    const std::vector<float> tone = Sine(48000, 1, 48000, 300.f, 0.5f);
    const std::string file = EncodeOgg(1, 48000, tone);
    // A file cut anywhere: a clear failure (headers gone) or the part before the cut, never more.
    for (std::size_t cut :
         {std::size_t{10}, std::size_t{60}, file.size() / 4, file.size() / 2, file.size() - 7}) {
        SCOPED_TRACE(cut);
        try {
            const auto r = AudioDecoder::DecodeOgg(file.substr(0, cut), "cut.ogg");
            EXPECT_LE(r.samples.size(), tone.size());
        } catch (const FormatException&) {
        }
    }
    Random random(99);
    for (int round = 0; round < 40; ++round) {
        std::string bad = file;
        for (int k = 0; k < 8; ++k) {
            bad[static_cast<std::size_t>(random.Range(0, static_cast<int>(bad.size())))] =
                static_cast<char>(random.Range(0, 256));
        }
        try {
            const auto r = AudioDecoder::DecodeOgg(bad, "damaged.ogg");
            // Damage may hit the headers or the page positions, so the source's length is no bound
            // here; only the limit on clip size is.
            EXPECT_LE(r.samples.size(), AudioClip::kMaxSamples);
        } catch (const FormatException&) {
        }
    }
}

TEST(AudioClipDecodeTest, TellsFormatsApartByTheirFirstBytes) {
    EXPECT_EQ(AudioClip::Decode(RampWav16(10), "W")->samples(), 10u);
    EXPECT_EQ(AudioClip::Decode(EncodeOgg(1, 48000, Sine(4800, 1, 48000, 440, 0.5f)), "O")->samples(), 4800u);
    try {
        // Matches neither signature. The whole message is compared below, and it has to start with
        // the clip's name.
        AudioClip::Decode("ID3\x03 an mp3", "Music");
        ADD_FAILURE();
    } catch (const FormatException& e) {
        EXPECT_EQ(e.Message(), "Music: not a WAV or OGG file");
    }
}

}  // namespace
}  // namespace Tovu::Engine
