/*
 * Plays small clips with known samples through a mixer and compares the output floats and
 * playheads with values worked out by hand. Most clips run at the mixer's default 48 kHz, where
 * pitch 1 moves exactly one clip frame per output frame and no blending takes place; other pitches
 * and a 44.1 kHz clip bring in the interpolation. Voices are watched through State and voiceCount,
 * which show when one has ended. One test drives two mixers side by side to hold Render and
 * Advance to the same positions.
 */
#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioTestSupport.h"

namespace Tovu::Engine {
namespace {

using namespace AudioTest;

// The result is interleaved stereo: output frame i is at 2 * i on the left and 2 * i + 1 on the
// right.
std::vector<float> Render(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * AudioMixer::kChannels, 99.f);  // Render overwrites, never adds to this
    mixer.Render(out.data(), frames);
    return out;
}

AudioMixer::VoiceSettings With(float gain, float pitch, bool loop = false) {
    AudioMixer::VoiceSettings s;
    s.gain = gain;
    s.pitch = pitch;
    s.loop = loop;
    return s;
}

TEST(AudioMixerTest, PlaysAMonoClipOnBothChannelsAtItsGain) {
    AudioMixer mixer;
    const auto tone = AudioClip::Tone("Tone", 440.f, 0.01f);  // 480 frames at 48 kHz
    ASSERT_NE(mixer.Play(tone, With(0.5f, 1.f)), 0u);
    const auto out = Render(mixer, 480);
    for (std::size_t i = 0; i < 480; ++i) {
        ASSERT_FLOAT_EQ(out[2 * i], 0.5f * tone->data()[i]) << i;
        ASSERT_FLOAT_EQ(out[2 * i + 1], 0.5f * tone->data()[i]) << i;
    }
    // The 480th step brings the position exactly to the end, so the voice is removed within this
    // call and not on the next one.
    EXPECT_EQ(mixer.voiceCount(), 0u);  // it ran out on the last frame
}

TEST(AudioMixerTest, KeepsStereoChannelsApart) {
    AudioMixer mixer;
    auto clip = std::make_shared<AudioClip>("S", 48000, 2, std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f});
    mixer.Play(clip, With(1.f, 1.f));
    // The clip has two frames, so the third one asked for is silent on both sides.
    EXPECT_EQ(Render(mixer, 3), (std::vector<float>{0.1f, -0.2f, 0.3f, -0.4f, 0.f, 0.f}));
}

TEST(AudioMixerTest, PitchResamplesWithLinearInterpolation) {
    const auto ramp = RampClip(100, 0.f, 0.01f);  // frame i = i / 100
    {
        SCOPED_TRACE("pitch 0.5: every other output frame lies halfway between two clip frames");
        AudioMixer mixer;
        mixer.Play(ramp, With(0.8f, 0.5f));
        const auto out = Render(mixer, 100);
        for (std::size_t i = 0; i < 100; ++i) {
            ASSERT_NEAR(out[2 * i], 0.8f * 0.005f * static_cast<float>(i), 1e-6) << i;
        }
        // A new mixer numbers its voices from 1, so 1 is the voice just played. 100 output frames
        // at half speed cover 50 of the clip's 100 frames, which leaves it still playing.
        EXPECT_NEAR(mixer.State(1).seconds, 50.0 / 48000, 1e-9);
    }
    {
        SCOPED_TRACE("pitch 2: every second clip frame, over in half the frames");
        AudioMixer mixer;
        mixer.Play(ramp, With(1.f, 2.f));
        const auto out = Render(mixer, 60);
        for (std::size_t i = 0; i < 50; ++i) {
            ASSERT_NEAR(out[2 * i], 0.02f * static_cast<float>(i), 1e-6) << i;
        }
        // 100 clip frames at two per output frame are used up after 50, and the rest of the buffer
        // has to stay at zero.
        for (std::size_t i = 50; i < 60; ++i) {
            ASSERT_EQ(out[2 * i], 0.f) << i;
        }
        EXPECT_EQ(mixer.voiceCount(), 0u);
    }
    {
        SCOPED_TRACE("a 44.1 kHz clip at 48 kHz moves 44100/48000 of a clip frame per output frame");
        AudioMixer mixer(48000);
        // 44100 / 48000 is 147 / 160, so output frame 160 reads clip frame 147 and should be close
        // to 0.147. The 400 frames use up about 368 of the clip's 1000, so the voice does not end
        // during the check.
        mixer.Play(RampClip(1000, 0.f, 0.001f, 44100), With(1.f, 1.f));
        const auto out = Render(mixer, 400);
        for (std::size_t i = 0; i < 400; ++i) {
            ASSERT_NEAR(out[2 * i], 0.001f * static_cast<float>(i) * 44100.f / 48000.f, 1e-5) << i;
        }
    }
}

TEST(AudioMixerTest, SumsVoicesAndClampsTheSum) {
    AudioMixer mixer;
    mixer.Play(ConstantClip(10, 0.3f), With(1.f, 1.f));
    mixer.Play(ConstantClip(10, 0.2f), With(0.5f, 1.f));
    // 0.3 at full gain plus 0.2 at half gain is 0.4. Three frames in all are rendered from clips
    // of 10, so the earlier voices are still sounding in the later sums.
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.4f);

    mixer.Play(ConstantClip(10, 0.9f), With(1.f, 1.f));
    mixer.Play(ConstantClip(10, -0.9f), With(1.f, 1.f));
    mixer.Play(ConstantClip(10, -0.9f), With(1.f, 1.f));
    // 0.4 + 0.9 - 0.9 - 0.9 is -0.5, inside the range and so not clamped.
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], -0.5f);
    mixer.Play(ConstantClip(10, 0.9f), With(1.f, 1.f));
    mixer.Play(ConstantClip(10, 0.9f), With(1.f, 1.f));
    const auto out = Render(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 1.f);  // 0.4 + 0.9 - 1.8 + 1.8 = 1.3, clamped
    EXPECT_FLOAT_EQ(out[1], 1.f);

    AudioMixer low;
    low.Play(ConstantClip(10, -0.8f), With(1.f, 1.f));
    low.Play(ConstantClip(10, -0.8f), With(1.f, 1.f));
    // The sum is -1.6, which checks the lower limit as well.
    EXPECT_FLOAT_EQ(Render(low, 1)[0], -1.f);
}

TEST(AudioMixerTest, LoopingVoiceWrapsAndInterpolatesIntoItsStart) {
    AudioMixer mixer;
    auto clip = std::make_shared<AudioClip>("L", 48000, 1, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
    const auto id = mixer.Play(clip, With(1.f, 1.f, true));
    auto out = Render(mixer, 10);
    // Ten output frames go twice round the four-frame clip and two frames into a third pass, with
    // no gap or repeated frame at the seam.
    const float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    for (int i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
    }
    EXPECT_TRUE(mixer.State(id).exists);

    AudioMixer half;
    half.Play(clip, With(1.f, 0.5f, true));
    out = Render(half, 10);
    // Between the last frame (0.4) and the first again (0.1).
    EXPECT_FLOAT_EQ(out[2 * 7], 0.25f);
    // Eight half steps make 4.0, the clip's end, so the position has wrapped to 0 and the first
    // frame sounds again.
    EXPECT_FLOAT_EQ(out[2 * 8], 0.1f);
}

TEST(AudioMixerTest, NonLoopingVoiceFallsSilentPastItsLastFrame) {
    AudioMixer mixer;
    mixer.Play(ConstantClip(4, 0.5f), With(1.f, 0.5f));
    const auto out = Render(mixer, 10);
    // Frames at 0, 0.5, ... 3.5: the half step after the last frame fades toward silence, then nothing.
    EXPECT_FLOAT_EQ(out[2 * 6], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 7], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * 8], 0.f);
    // Output frame 7 was the last one to read the clip; the step after it reached 4.0 and ended
    // the voice.
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixerTest, AdvanceMovesVoicesExactlyAsRenderingDoes) {
    // Awkward rates and pitches; one mixer renders in one chunk size, the other only advances in another.
    const auto clip = RampClip(44100, 0.f, 1e-5f, 44100);
    AudioMixer heard, silent;
    const float pitches[] = {1.f, 0.75f, 1.3f, 2.f};
    std::vector<AudioMixer::VoiceId> a, b;
    for (float p : pitches) {
        a.push_back(heard.Play(clip, With(0.1f, p)));
        b.push_back(silent.Play(clip, With(0.1f, p)));
    }
    a.push_back(heard.Play(clip, With(0.1f, 1.7f, true)));
    b.push_back(silent.Play(clip, With(0.1f, 1.7f, true)));
    // Room for 733 stereo frames, the size of each chunk below.
    std::vector<float> buffer(2 * 733);
    // 130 chunks of 733 are 95290 output frames. The slowest voice that does not loop, at 0.75,
    // needs about 64000 for its one second of clip, so all four end on the way and the chunk in
    // which they do is compared too.
    for (int frame = 0; frame < 130; ++frame) {
        heard.Render(buffer.data(), 733);
        silent.Advance(733);
        for (std::size_t v = 0; v < a.size(); ++v) {
            const auto x = heard.State(a[v]);
            const auto y = silent.State(b[v]);
            ASSERT_EQ(x.exists, y.exists) << "voice " << v << " frame " << frame;
            // Exact equality is meant: both mixers keep integer positions and turn them into
            // seconds by the same formula, so any difference is a real one.
            ASSERT_EQ(x.seconds, y.seconds) << "voice " << v << " frame " << frame;
        }
    }
    EXPECT_EQ(heard.voiceCount(), 1u);  // only the looping voice is left after ~2 s
    // A huge step (a stalled process) ends what does not loop and wraps what does, without overflow.
    silent.Advance(std::size_t{1} << 40);
    // 2^40 frames at more than one clip frame each come to over 2^72 in fixed point, far beyond 64
    // bits.
    EXPECT_EQ(silent.voiceCount(), 1u);
    // The clip lasts one second, so a playhead that wrapped properly lies below 1.0.
    EXPECT_LT(silent.State(b.back()).seconds, 1.0);
}

TEST(AudioMixerTest, PausedVoicesHoldStillAndStoppedOnesAreGone) {
    AudioMixer mixer;
    const auto id = mixer.Play(ConstantClip(1000, 0.5f), With(1.f, 1.f));
    Render(mixer, 100);
    mixer.SetPaused(id, true);
    const auto out = Render(mixer, 100);
    // 200 floats are 100 frames of silence; the State check after it shows that the playhead did
    // not move either.
    EXPECT_EQ(out, std::vector<float>(200, 0.f));
    EXPECT_DOUBLE_EQ(mixer.State(id).seconds, 100.0 / 48000);
    EXPECT_TRUE(mixer.State(id).paused);
    mixer.SetPaused(id, false);
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.5f);

    mixer.Seek(id, 999.0);  // past the end: held on the last frame
    // Strictly less, because a seek past the end stops just short of it and the voice stays alive.
    EXPECT_LT(mixer.State(id).seconds, 1000.0 / 48000);
    mixer.Seek(id, -5.0);
    EXPECT_EQ(mixer.State(id).seconds, 0.0);

    mixer.Stop(id);
    EXPECT_FALSE(mixer.State(id).exists);
    mixer.SetGain(id, 1.f);  // a gone voice ignores everything
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixerTest, GainPitchAndVoiceLimits) {
    AudioMixer mixer;
    // Neither a null clip nor an empty one becomes a voice, so both give the id 0.
    EXPECT_EQ(mixer.Play(nullptr, {}), 0u);
    EXPECT_EQ(mixer.Play(ConstantClip(0, 0.f), {}), 0u);

    const auto clip = ConstantClip(100, 0.5f);
    const auto loud = mixer.Play(clip, With(7.f, 1.f));  // gain clamps to 1
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.5f);
    mixer.SetGain(loud, -1.f);
    EXPECT_FLOAT_EQ(Render(mixer, 1)[0], 0.f);
    mixer.SetGain(loud, 1.f);
    mixer.SetPitch(loud, 0.f);  // pitch 0: silent and still
    // Taken after the pitch was set to 0, so the five frames rendered next must leave it
    // unchanged.
    const double at = mixer.State(loud).seconds;
    EXPECT_FLOAT_EQ(Render(mixer, 5)[0], 0.f);
    EXPECT_EQ(mixer.State(loud).seconds, at);
    // Frees the slot, or the loop below would hit the limit one voice early.
    mixer.Stop(loud);

    for (std::size_t i = 0; i < AudioMixer::kMaxVoices; ++i) {
        ASSERT_NE(mixer.Play(clip, {}), 0u);
    }
    // The table is full and nothing was rendered that could have ended a voice, so one more is
    // refused.
    EXPECT_EQ(mixer.Play(clip, {}), 0u);
}

}  // namespace
}  // namespace Tovu::Engine
