#include "engine/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"

namespace Tovu::Engine {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the previous value back.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const char* driver) {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            previous_ = old;
        }
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~ScopedAudioDriver() {
        if (previous_) {
            setenv("SDL_AUDIODRIVER", previous_->c_str(), 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
    }

private:
    std::optional<std::string> previous_;
};

// No sound hardware here: the dummy driver stands in for it.
TEST(SdlAudioDeviceTest, OpensAndClosesCleanlyOnTheDummyDriver) {
    ScopedAudioDriver driver("dummy");
    AudioMixer mixer;
    SdlAudioDevice device;
    EXPECT_FALSE(device.isOpen());
    ASSERT_TRUE(device.Open(mixer)) << device.lastError();
    EXPECT_TRUE(device.isOpen());
    EXPECT_EQ(device.driver(), "dummy");
    EXPECT_EQ(device.name(), "sdl:dummy");
    // Voices may be played and stopped while SDL's thread pulls from the mixer.
    const auto voice = mixer.Play(AudioTest::ConstantClip(48000, 0.1f), {});
    mixer.SetPitch(voice, 1.5f);
    mixer.Stop(voice);
    device.Close();
    EXPECT_FALSE(device.isOpen());
    device.Close();  // twice is harmless

    ASSERT_TRUE(device.Open(mixer)) << device.lastError();  // and it opens again
    EXPECT_TRUE(device.isOpen());
}  // the destructor closes it

TEST(SdlAudioDeviceTest, AnUnusableDriverFailsToOpenAndTheEngineFallsBackToSilence) {
    ScopedAudioDriver driver("no_such_driver");
    AudioMixer mixer;
    SdlAudioDevice device;
    EXPECT_FALSE(device.Open(mixer));
    EXPECT_FALSE(device.isOpen());
    EXPECT_FALSE(device.lastError().empty());

    EngineHarness h;
    AudioSystem& audio = AudioSystem::Of(h.engine());
    EXPECT_FALSE(audio.OpenDefaultDevice());
    EXPECT_EQ(audio.device().name(), "null");
    const auto warnings = h.log.Texts(LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("playing without sound output"), std::string::npos) << warnings[0];

    // The game goes on: sources still play and end on the null device.
    auto* source = GameObject::Create("Speaker", h.scene())->AddComponent<AudioSource>();
    source->set_clip(AudioTest::ConstantClip(4800, 0.1f));
    source->Play();
    EXPECT_TRUE(h.RunUntil([&] { return !source->isPlaying(); }, 1.0));
}

TEST(SdlAudioDeviceTest, TheEngineCanPlayThroughTheDummyDriver) {
    ScopedAudioDriver driver("dummy");
    {
        EngineHarness h;
        AudioSystem& audio = AudioSystem::Of(h.engine());
        ASSERT_TRUE(audio.OpenDefaultDevice());
        EXPECT_EQ(audio.device().name(), "sdl:dummy");
        auto* source = GameObject::Create("Speaker", h.scene())->AddComponent<AudioSource>();
        source->set_clip(AudioClip::Tone("Beep", 880.f, 0.2f));
        source->set_loop(true);
        source->Play();
        h.RunFrames(3);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_TRUE(h.UnhandledReports().empty());
    }  // the engine's teardown closes the device while the source's sound still plays
}

}  // namespace
}  // namespace Tovu::Engine
