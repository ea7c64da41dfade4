/*
 * Checks clips through their public interface: the constructor's rules, the shape of generated
 * tones, and loading by way of the asset database. The tone tests work out by hand which frame
 * holds a crest, a half cycle or a ramp, so their indices depend on the sample rate and the
 * default attack and release. The last test needs the file loaders registered before it loads
 * anything.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/AudioTestSupport.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float v : clip.data()) {
        peak = std::max(peak, std::fabs(v));
    }
    return peak;
}

// Compares neighbouring stored values, so the count means sign changes over time just for mono
// clips; in stereo it would compare left with right. Zero counts as positive.
int Crossings(const AudioClip& clip) {
    int n = 0;
    for (std::size_t i = 1; i < clip.data().size(); ++i) {
        if ((clip.data()[i - 1] < 0) != (clip.data()[i] < 0)) {
            ++n;
        }
    }
    return n;
}

TEST(AudioClipTest, HoldsWholeFramesAndSilencesValuesThatAreNotFinite) {
    // Puts a NaN in the first frame and an infinity in the second, to show that each is replaced
    // in place and its neighbours keep their values.
    AudioClip clip("c", 44100, 2, {0.5f, std::numeric_limits<float>::quiet_NaN(), -0.25f, 1.f / 0.f});
    EXPECT_EQ(clip.samples(), 2u);
    EXPECT_EQ(clip.data(), (std::vector<float>{0.5f, 0.f, -0.25f, 0.f}));
    EXPECT_FLOAT_EQ(clip.length(), 2.f / 44100.f);

    EXPECT_THROW(AudioClip("c", 48000, 2, {1.f, 2.f, 3.f}), ArgumentException);
    // The sample list is empty here and below, so the bad channel count or rate is the sole reason
    // to throw.
    EXPECT_THROW(AudioClip("c", 48000, 0, {}), ArgumentOutOfRangeException);
    EXPECT_THROW(AudioClip("c", 48000, 3, {}), ArgumentOutOfRangeException);
    EXPECT_THROW(AudioClip("c", 0, 1, {}), ArgumentOutOfRangeException);
}

TEST(AudioClipTest, SineToneHasItsFrequencyLengthAndEnvelope) {
    const auto beep = AudioClip::Tone("Beep", 1000.f, 0.5f);
    EXPECT_EQ(beep->name(), "Beep");
    EXPECT_EQ(beep->sampleRate(), 48000);
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_EQ(beep->samples(), 24000u);
    EXPECT_NEAR(Peak(*beep), 0.5f, 1e-3);
    // 1000 Hz over 0.5 s: 500 cycles, two sign changes each.
    EXPECT_NEAR(Crossings(*beep), 1000, 2);
    // The attack starts at silence and the release ends there, so the tone never clicks.
    EXPECT_EQ(beep->data().front(), 0.f);
    EXPECT_EQ(beep->data().back(), 0.f);
    // Past the attack (5 ms) a peak is full height; inside the release (last 50 ms) it falls.
    EXPECT_NEAR(beep->data()[240 + 12], 0.5f, 1e-3);  // a crest just after the attack
    // Frame 23964 is a crest 35 frames before the last one. The release is 2400 frames long, so
    // the height is 0.5 * 35 / 2400, about 0.007.
    EXPECT_LT(std::fabs(beep->data()[24000 - 36]), 0.01f);
}

TEST(AudioClipTest, SquareToneAndStereoSettings) {
    AudioClip::ToneSettings s;
    s.frequency = 100;
    s.duration = 0.1f;
    s.waveform = AudioClip::Waveform::Square;
    s.amplitude = 0.25f;
    // Without ramps the square wave has its full height from the first frame, so single samples
    // can be compared with the amplitude.
    s.attack = 0;
    s.release = 0;
    s.sampleRate = 8000;
    s.channels = 2;
    const auto tone = AudioClip::Tone("Square", s);
    // Stops the test on a wrong length, since the checks below index into the data.
    ASSERT_EQ(tone->samples(), 800u);
    EXPECT_EQ(tone->channels(), 2);
    EXPECT_FLOAT_EQ(tone->data()[0], 0.25f);
    EXPECT_FLOAT_EQ(tone->data()[1], 0.25f);
    EXPECT_FLOAT_EQ(tone->data()[2 * 50], -0.25f);  // second half of the first 80-frame cycle
    // Frame 80 starts the second cycle: the phase wraps from 1 to 0 and the wave is positive
    // again.
    EXPECT_FLOAT_EQ(tone->data()[2 * 80], 0.25f);
}

TEST(AudioClipTest, ToneEnvelopeLongerThanTheToneIsShortenedAndBadSettingsThrow) {
    AudioClip::ToneSettings s;
    s.duration = 0.01f;
    s.attack = 0.02f;
    s.release = 0.02f;
    const auto tone = AudioClip::Tone("Short", s);
    // The ramps shrink, not the tone: 0.01 s at 48 kHz stays 480 frames.
    EXPECT_EQ(tone->samples(), 480u);
    EXPECT_GT(Peak(*tone), 0.f);

    for (auto change : std::vector<void (*)(AudioClip::ToneSettings&)>{
             [](AudioClip::ToneSettings& t) { t.frequency = 0; },
             [](AudioClip::ToneSettings& t) { t.frequency = 30000; },
             [](AudioClip::ToneSettings& t) { t.duration = -1; },
             [](AudioClip::ToneSettings& t) { t.duration = 1e9f; },
             [](AudioClip::ToneSettings& t) { t.amplitude = 2; },
             [](AudioClip::ToneSettings& t) { t.attack = -1; },
             [](AudioClip::ToneSettings& t) { t.channels = 3; },
             [](AudioClip::ToneSettings& t) { t.frequency = std::numeric_limits<float>::quiet_NaN(); },
         }) {
        // Starts from the defaults each time, so one changed field is what makes the settings
        // invalid. The 30000 Hz case fails because the default rate allows frequencies below 24000
        // Hz.
        AudioClip::ToneSettings bad;
        change(bad);
        EXPECT_THROW(AudioClip::Tone("Bad", bad), ArgumentOutOfRangeException);
    }
}

TEST(AudioClipTest, TheAssetDatabaseLoadsWavFilesAsClips) {
    EngineHarness h;
    AudioClip::RegisterFileLoaders(AssetTypeRegistry::Shared());
    h.resources->Add("Sounds/Click.wav", AudioTest::RampWav16(100, 22050));
    // These 12 bytes pass the signature check, but the four dots read as a RIFF size far larger
    // than the file, so decoding fails.
    h.resources->Add("Sounds/Broken.wav", "RIFF....WAVE");
    h.resources->Add("Sounds/Broken.ogg", "OggS but no more");

    const auto click = AssetDatabase::Shared().Load<AudioClip>("Sounds/Click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->name(), "Click");
    EXPECT_EQ(click->sampleRate(), 22050);
    EXPECT_EQ(click->samples(), 100u);
    // A second load must give the same object, not an equal copy; comparing shared pointers
    // compares addresses.
    EXPECT_EQ(AssetDatabase::Shared().Load<AudioClip>("Sounds/Click"), click);

    // A damaged file is no asset and an error line, not a failure thrown at the caller.
    EXPECT_EQ(AssetDatabase::Shared().Load<AudioClip>("Sounds/Broken"), nullptr);
    const auto errors = h.log.Texts(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Sounds/Broken"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace Tovu::Engine
