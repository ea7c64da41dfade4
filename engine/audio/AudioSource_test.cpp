/*
 * Runs sources and the audio system on a real mixer inside an engine harness, frame by frame, with
 * a null device in place of sound hardware. The expected numbers rest on two rates: 60 frames a
 * second and 48000 samples a second, so one frame plays 800 samples at pitch 1. Tests look at
 * three things: the state the source reports, the number of voices in the mixer, and the captured
 * output, which is stereo, so sample i of the left channel is at index 2 * i. Warnings are read
 * from the harness's log.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/audio/AudioTweens.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {
namespace {

using namespace AudioTest;

class AudioSourceTest : public ::testing::Test {
protected:
    // The source is added without a clip, so playOnAwake has nothing to start here and each test
    // begins in silence.
    AudioSourceTest() {
        object = GameObject::Create("Speaker", h.scene());
        source = object->AddComponent<AudioSource>();
    }

    AudioSystem& audio() { return AudioSystem::Of(h.engine()); }
    AudioMixer& mixer() { return audio().mixer(); }
    // Swaps in a null device that keeps what it renders.
    NullAudioDevice& Capture() {
        auto device = std::make_unique<NullAudioDevice>();
        device->set_capture(true);
        // The reference is taken before the pointer is moved away. It stays good until another
        // UseDevice call replaces the device.
        NullAudioDevice& ref = *device;
        audio().UseDevice(std::move(device));
        return ref;
    }

    // Frames (of 1/60 s) until the source stops playing, up to `limit`; -1 when it plays on.
    int FramesUntilSilent(int limit = 1000) {
        // The tick comes before the check, so the count includes the frame in which the source saw
        // its voice end and is at least 1.
        for (int frame = 1; frame <= limit; ++frame) {
            h.Tick();
            if (!source->isPlaying()) {
                return frame;
            }
        }
        return -1;
    }

    EngineHarness h;
    // Plain pointers the fixture does not own; a test that destroys the object must not use either
    // of them afterwards.
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, IsPlayingTurnsFalseWhenTheClipEndsAtItsPitch) {
    struct Case {
        const char* label;
        float seconds;
        int rate;
        float pitch;
        int frames;  // of 1/60 s until isPlaying is false
    };
    // Frames are seconds / pitch * 60, whatever the clip's own rate: 0.5 s at pitch 0.5 takes 1 s,
    // which is 60 frames.
    const Case cases[] = {
        {"1 s at pitch 1", 1.f, 48000, 1.f, 60},
        {"1 s at pitch 2", 1.f, 48000, 2.f, 30},
        {"0.5 s at pitch 0.5", 0.5f, 48000, 0.5f, 60},
        {"1 s of a 44.1 kHz clip", 1.f, 44100, 1.f, 60},
        {"1 s of a 22.05 kHz clip at pitch 2", 1.f, 22050, 2.f, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The length is given in samples of the clip's own rate: 0.5 s at 48000 is 24000 samples,
        // 1 s at 22050 is 22050.
        source->set_clip(ConstantClip(static_cast<std::size_t>(c.seconds * c.rate), 0.1f, c.rate));
        source->set_pitch(c.pitch);
        source->Play();
        EXPECT_TRUE(source->isPlaying());
        EXPECT_EQ(FramesUntilSilent(), c.frames);
        // Time does not stay at the clip's end: the sync that finds the voice gone sets it to 0.
        EXPECT_EQ(source->time(), 0.f);
        EXPECT_EQ(mixer().voiceCount(), 0u);
    }
}

TEST_F(AudioSourceTest, PitchChangedWhilePlayingChangesWhenItEnds) {
    source->set_clip(ConstantClip(48000, 0.1f));
    source->Play();
    h.RunFrames(30);  // half of it at pitch 1
    source->set_pitch(2.f);
    // 30 frames used 24000 of the 48000 samples. The other 24000 go at 1600 a frame, which takes
    // 15 frames.
    EXPECT_EQ(FramesUntilSilent(), 15);  // the other half twice as fast
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingUntilLoopIsTurnedOff) {
    source->set_clip(ConstantClip(24000, 0.1f));  // 0.5 s
    source->set_loop(true);
    source->Play();
    h.RunFor(3.0);
    EXPECT_TRUE(source->isPlaying());
    // Three seconds are six passes of the clip; time counts within the current pass and not from
    // the call to Play.
    EXPECT_LT(source->time(), 0.5f);
    h.RunFrames(10);  // 3 s + 1/6 s: a sixth of a second into the seventh pass
    EXPECT_NEAR(source->time(), 1.f / 6, 1e-3);
    source->set_loop(false);
    // The 10 frames above used 8000 of the pass's 24000 samples; the 16000 left take 20 frames at
    // 800 each.
    EXPECT_EQ(FramesUntilSilent(), 20);  // the rest of the current pass
}

TEST_F(AudioSourceTest, PauseAndUnPauseKeepThePlayhead) {
    source->set_clip(ConstantClip(48000, 0.1f));
    source->Play();
    h.RunFrames(20);
    EXPECT_NEAR(source->time(), 1.f / 3, 1e-4);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    const float at = source->time();
    // Longer than the 40 frames the clip has left, so a voice that ran on during the pause would
    // have ended by now.
    h.RunFrames(100);
    EXPECT_EQ(source->time(), at);
    EXPECT_FALSE(source->isPlaying());
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 20 frames used 16000 samples, and the remaining 32000 take 40 frames.
    EXPECT_EQ(FramesUntilSilent(), 40);  // 20 + 40 frames of play in all

    // Both calls come after the clip has ended. They must leave no pause behind that would hold a
    // later sound.
    source->UnPause();  // nothing to resume
    source->Pause();    // nothing to pause
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStartAndStopRewinds) {
    source->set_clip(ConstantClip(48000, 0.1f));
    source->Play();
    h.RunFrames(30);
    source->Pause();
    source->Play();  // a paused clip starts over
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    // One voice and not two: Play stops the held voice before it starts the new one.
    EXPECT_EQ(mixer().voiceCount(), 1u);
    h.RunFrames(10);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.f);
    EXPECT_EQ(mixer().voiceCount(), 0u);

    // A time set while stopped is where the next Play begins.
    source->set_time(0.75f);
    EXPECT_EQ(source->time(), 0.75f);
    source->Play();
    EXPECT_NEAR(source->time(), 0.75f, 1e-6);
    // From 0.75 s a quarter of a second is left, which is 15 frames.
    EXPECT_EQ(FramesUntilSilent(), 15);
    source->Play();
    EXPECT_EQ(source->time(), 0.f);  // used once
    source->set_time(0.5f);          // seeking while playing
    // The seek moves the running voice itself, leaving half a second, or 30 frames.
    EXPECT_EQ(FramesUntilSilent(), 30);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOther) {
    NullAudioDevice& device = Capture();
    source->set_volume(0.5f);
    source->set_clip(ConstantClip(48000, 0.2f));
    source->Play();
    source->PlayOneShot(ConstantClip(1600, 0.4f));       // two frames long
    source->PlayOneShot(ConstantClip(800, 0.4f), 0.5f);  // one frame long, at half volume
    EXPECT_EQ(mixer().voiceCount(), 3u);
    EXPECT_EQ(source->clip()->samples(), 48000u);  // one-shots leave the clip alone

    h.Tick();
    // All three voices add up in the first sample: 0.1 from the clip, 0.2 from the first one-shot
    // and 0.1 from the second, whose gain is 0.5 * 0.5.
    EXPECT_FLOAT_EQ(device.captured()[0], 0.5f * 0.2f + 0.5f * 0.4f + 0.25f * 0.4f);
    EXPECT_EQ(mixer().voiceCount(), 2u);
    h.Tick();
    // Index 2 * 800 is the first sample of the second frame. The 800-sample one-shot has ended, so
    // 0.1 + 0.2 remain.
    EXPECT_FLOAT_EQ(device.captured()[2 * 800], 0.5f * 0.2f + 0.5f * 0.4f);
    h.Tick();
    EXPECT_FLOAT_EQ(device.captured()[2 * 1600], 0.5f * 0.2f);
    EXPECT_EQ(mixer().voiceCount(), 1u);

    // Stop ends one-shots too.
    source->PlayOneShot(ConstantClip(48000, 0.4f));
    source->Stop();
    EXPECT_EQ(mixer().voiceCount(), 0u);

    // A source that only plays one-shots is playing while they last.
    source->set_clip(nullptr);
    source->PlayOneShot(ConstantClip(4000, 0.4f));  // five frames
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(FramesUntilSilent(), 5);

    source->PlayOneShot(nullptr);
    EXPECT_EQ(h.log.Texts(LogType::Warning),
              std::vector<std::string>{"PlayOneShot was called with a null AudioClip."});
}

TEST_F(AudioSourceTest, TheMixerHearsTheSourcesVolumePitchAndMute) {
    NullAudioDevice& device = Capture();
    // The value rises by 1e-5 with each clip sample, so the level heard tells which part of the
    // clip is playing.
    source->set_clip(RampClip(48000, 0.f, 1e-5f));
    source->set_volume(0.5f);
    source->set_pitch(2.f);
    source->Play();
    h.Tick();
    ASSERT_EQ(device.captured().size(), 2u * 800);
    for (std::size_t i = 0; i < 800; ++i) {
        // At pitch 2, output sample i comes from clip sample 2 * i, hence the step of 2e-5, halved
        // by the volume.
        ASSERT_NEAR(device.captured()[2 * i], 0.5f * 2e-5f * static_cast<float>(i), 1e-6) << i;
        ASSERT_EQ(device.captured()[2 * i], device.captured()[2 * i + 1]);
    }
    source->set_volume(0.25f);
    source->set_pitch(1.f);
    // Drops the frame already checked, so index 0 is again the first sample of the next tick.
    device.ClearCaptured();
    h.Tick();  // on from clip frame 1600, one frame at a time
    EXPECT_NEAR(device.captured()[0], 0.25f * 1600e-5f, 1e-6);
    EXPECT_NEAR(device.captured()[2 * 799], 0.25f * 2399e-5f, 1e-6);

    source->set_mute(true);
    device.ClearCaptured();
    h.Tick();
    EXPECT_EQ(device.captured(), std::vector<float>(2 * 800, 0.f));
    EXPECT_TRUE(source->isPlaying());  // muted, still going
    // The playhead also moved while muted: 1600 samples at pitch 2, then 800 at pitch 1 and 800 in
    // silence make 3200.
    EXPECT_NEAR(source->time(), 3200.f / 48000, 1e-5);
    source->set_mute(false);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);

    source->set_volume(3.f);
    EXPECT_EQ(source->volume(), 1.f);
    source->set_volume(-1.f);
    EXPECT_EQ(source->volume(), 0.f);
    source->set_pitch(-2.f);
    EXPECT_EQ(source->pitch(), 0.f);
}

TEST_F(AudioSourceTest, AnotherClipStopsThePlayingOne) {
    source->set_clip(ConstantClip(48000, 0.1f));
    source->Play();
    // Setting the same clip returns early; otherwise this call would stop the voice.
    source->set_clip(source->clip());  // the same clip changes nothing
    EXPECT_TRUE(source->isPlaying());
    source->set_clip(ConstantClip(100, 0.1f));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, DisabledSourcesPlayNothingAndDisablingStops) {
    source->set_clip(ConstantClip(48000, 0.1f));
    source->set_enabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    // The log must hold exactly this one warning, so enabling or disabling the source may not add
    // another.
    EXPECT_EQ(h.log.Texts(LogType::Warning),
              std::vector<std::string>{"AudioSource.Play: can not play a disabled audio source"});

    source->set_enabled(true);  // playOnAwake: enabling starts the clip
    EXPECT_TRUE(source->isPlaying());
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(mixer().voiceCount(), 0u);

    // The clip is still set, so only this flag keeps the next activation from starting it.
    source->set_playOnAwake(false);
    object->SetActive(true);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, ABuiltSourceWithPlayOnAwakeStartsWhenTheBuildEnds) {
    AudioSource* built = nullptr;
    {
        // OnEnable starts a clip only if one is set, and here it is set after AddComponent. The
        // start therefore has to wait until the scope closes.
        SceneManager::BuildScope build(h.scenes());
        built = GameObject::Create("Music", h.scene())->AddComponent<AudioSource>();
        built->set_clip(ConstantClip(48000, 0.1f));
        built->set_loop(true);
    }
    EXPECT_TRUE(built->isPlaying());
    // Twice the clip's length, so the source can still be playing only if the loop setting reached
    // the voice.
    h.RunFor(2.0);
    EXPECT_TRUE(built->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingTheObjectEndsItsSounds) {
    source->set_clip(ConstantClip(48000, 0.1f));
    source->set_loop(true);
    source->Play();
    source->PlayOneShot(ConstantClip(48000, 0.1f));
    Destroy(object);
    h.Tick();
    EXPECT_EQ(mixer().voiceCount(), 0u);
    // The system syncs every registered source each frame, so these frames would reach the
    // destroyed source if it had stayed in the list.
    h.RunFrames(5);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(AudioSourceTest, VolumeAndPitchTween) {
    NullAudioDevice& device = Capture();
    // Four seconds, long enough to outlast both tweens, so silence at the end of the fade cannot
    // come from the clip running out.
    source->set_clip(ConstantClip(48000 * 4, 0.5f));
    source->Play();
    AudioTweens::Fade(source, 0.f, 0.5f).SetEase(Ease::Linear);
    AudioTweens::Pitch(source, 0.75f, 3.f).SetEase(Ease::InQuint);
    h.RunFrames(15);
    // 15 frames are 0.25 s, half of the linear fade from 1 to 0.
    EXPECT_NEAR(source->volume(), 0.5f, 1e-3);
    // What is heard follows the fade frame by frame.
    EXPECT_NEAR(device.captured()[device.captured().size() - 2], 0.5f * 0.5f, 1e-3);
    h.RunFrames(15);
    EXPECT_EQ(source->volume(), 0.f);
    EXPECT_EQ(device.captured().back(), 0.f);
    EXPECT_TRUE(source->isPlaying());
    h.RunFor(3.0);
    EXPECT_FLOAT_EQ(source->pitch(), 0.75f);

    // A source destroyed under its tween ends the tween quietly.
    AudioTweens::Fade(source, 1.f, 1.f);
    // The one-second fade has only just begun, so the next frames update a tween whose source is
    // gone.
    DestroyImmediate(object);
    h.RunFrames(5);
    EXPECT_TRUE(h.UnhandledReports().empty());
    EXPECT_THROW(AudioTweens::Fade(nullptr, 1.f, 1.f), ArgumentNullException);
}

TEST_F(AudioSourceTest, ClipAtPointPlaysOnItsOwnToTheEnd) {
    // At 800 samples a frame, 8000 samples last 10 frames; the checks below look at both sides of
    // that edge.
    AudioSource::PlayClipAtPoint(ConstantClip(8000, 0.1f), Vec3{}, 0.5f);  // 10 frames
    EXPECT_EQ(mixer().voiceCount(), 1u);
    h.RunFrames(9);
    EXPECT_EQ(mixer().voiceCount(), 1u);
    h.Tick();
    EXPECT_EQ(mixer().voiceCount(), 0u);
}

TEST_F(AudioSourceTest, SoundsBeyondTheVoiceLimitAreDroppedWithAWarning) {
    const auto clip = ConstantClip(48000, 0.01f);
    for (std::size_t i = 0; i < AudioMixer::kMaxVoices; ++i) {
        source->PlayOneShot(clip);
    }
    EXPECT_TRUE(h.log.Texts(LogType::Warning).empty());
    // Every voice is taken, so the new sound is the one dropped, with a single warning. The sounds
    // already playing go on.
    source->PlayOneShot(clip);
    EXPECT_EQ(h.log.Texts(LogType::Warning).size(), 1u);
    source->Stop();
    EXPECT_EQ(mixer().voiceCount(), 0u);
}

TEST(AudioSystemTest, EachEngineHasItsOwnAudioPluggedIntoItsFrame) {
    EngineHarness h;
    // Find only looks, while Of creates the system on first use, so the order of these two lines
    // matters.
    EXPECT_EQ(AudioSystem::Find(h.engine()), nullptr);
    AudioSystem& audio = AudioSystem::Of(h.engine());
    EXPECT_EQ(&AudioSystem::Of(h.engine()), &audio);
    EXPECT_EQ(&AudioSystem::Current(), &audio);
    EXPECT_EQ(audio.device().name(), "null");
    EXPECT_EQ(audio.mixer().sampleRate(), 48000);

    // The cast holds because a new system starts with the null device. UseDevice at the end of the
    // test replaces that device, so the reference must not be used after it.
    auto& device = static_cast<NullAudioDevice&>(audio.device());
    h.RunFrames(3);
    EXPECT_EQ(device.framesAdvanced(), 2400u);
    // Game time scale does not slow the sound down.
    Time::set_timeScale(0.f);
    h.RunFrames(3);
    // Three more frames add another 2400 samples, as the system is updated with unscaled time.
    EXPECT_EQ(device.framesAdvanced(), 4800u);

    // A device that fails to open leaves the null device in its place.
    EXPECT_FALSE(audio.UseDevice(nullptr));
    EXPECT_EQ(audio.device().name(), "null");
    EXPECT_EQ(h.log.Texts(LogType::Warning).size(), 1u);
}

}  // namespace
}  // namespace Tovu::Engine
