/*
 * Checks the sound shortcuts and the components and animation behaviours built on them by
 * comparing the calls that reach a recording service with an expected list. Register puts that
 * service into a fresh locator; a test that leaves it out sees the shortcuts without a service.
 * Since the recorder makes no sound, tests about real playback look at an audio source or at the
 * engine's mixer instead.
 */
#include "slot/sound/AudioExtensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/services/ServiceLocator.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/data/Json.h"
#include "engine/ui/PointerEventData.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/sound/PlayMusicOnEnterAnimationState.h"
#include "slot/sound/PlaySoundFromAnimationEvent.h"
#include "slot/sound/PlaySoundOnClick.h"
#include "slot/sound/PlaySoundOnEnterAnimationState.h"
#include "slot/sound/SoundBehaviourTypes.h"
#include "slot/sound/SoundPlayer.h"
#include "slot/sound/SoundTestSupport.h"
#include "slot/sound/StopSoundOnEnterAnimationState.h"
#include "slot/sound/StopSoundOnExitAnimationState.h"

namespace Tovu::Audio {
namespace {

using Services::ServiceLocator;

// Records each call as one line and answers plays with `source`.
class RecordingSoundService final : public ISoundService {
public:
    Engine::AudioSource* Play(const std::string& soundId, float volume, float pitch, bool loop,
                              float fadeInDuration) override {
        // Starts with "Play", while the clip overload writes "PlayClip", so the expected lists
        // also show which overload was chosen.
        calls.push_back("Play " + soundId + " " + Numbers(volume, pitch, loop, fadeInDuration));
        return source;
    }
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>& audioClip, float volume, float pitch,
                              bool loop, float fadeInDuration) override {
        calls.push_back("PlayClip " + Name(audioClip) + " " + Numbers(volume, pitch, loop, fadeInDuration));
        return source;
    }
    Engine::AudioSource* PlayMusic(const std::string& musicId, float crossFadeDuration) override {
        calls.push_back("PlayMusic " + musicId + " " + std::to_string(crossFadeDuration));
        return source;
    }
    Engine::AudioSource* PlayDefaultMusic(float crossFadeDuration) override {
        calls.push_back("PlayDefaultMusic " + std::to_string(crossFadeDuration));
        return source;
    }
    void Stop(const std::string& soundId, float fadeOutDuration) override {
        calls.push_back("Stop " + soundId + " " + std::to_string(fadeOutDuration));
    }
    void Stop(const std::shared_ptr<Engine::AudioClip>& clip, float fadeOutDuration) override {
        calls.push_back("StopClip " + Name(clip) + " " + std::to_string(fadeOutDuration));
    }

    // One line per call in call order, so comparing the whole list also catches extra, missing and
    // reordered calls.
    std::vector<std::string> calls;
    // Null until a test sets it; the recorder does not start it, so a test that needs it sounding
    // plays it itself.
    Engine::AudioSource* source = nullptr;

private:
    static std::string Name(const std::shared_ptr<Engine::AudioClip>& clip) {
        return clip ? clip->name() : "null";
    }
    // Writes volume, pitch, loop and fade in the order of the parameters. std::to_string prints
    // six decimals, so 0.25 becomes "0.250000", which is the form the expected lists use.
    static std::string Numbers(float volume, float pitch, bool loop, float fade) {
        return std::to_string(volume) + " " + std::to_string(pitch) + (loop ? " loop " : " once ") +
               std::to_string(fade);
    }
};

class AudioExtensionsTest : public Testing::SoundTest {
protected:
    // Starts from a new locator, so the recorder is the one service in it that this fixture
    // registers.
    void Register() {
        ServiceLocator::Initialize();
        service = std::make_shared<RecordingSoundService>();
        ServiceLocator::Current()->Register<ISoundService>(service);
    }
    // The current locator is global. Clearing it keeps this test's recorder from being found by
    // the next test.
    ~AudioExtensionsTest() override { ServiceLocator::set_Current(nullptr); }

    std::shared_ptr<RecordingSoundService> service;
};

// Every shortcut, once, in both situations.
void CallEveryShortcut(const std::shared_ptr<Engine::AudioClip>& clip) {
    AudioExtensions::PlaySound("a");
    AudioExtensions::PlaySound(clip);
    AudioExtensions::PlayLoopSound("b");
    // The braces fill loop, pitch, volume and fade in that order: pitch 0.5 and volume 0.25. All
    // three numbers differ, so a mix-up between them would show in the recorded line.
    AudioExtensions::PlaySound("c", AudioSourceData{true, 0.5f, 0.25f, 0.75f});
    AudioExtensions::PlayMusic("d", 2.f);
    AudioExtensions::PlayDefaultMusic(3.f);
    AudioExtensions::StopSound("e", 0.5f);
    AudioExtensions::StopSound(clip, 1.5f);
}

TEST_F(AudioExtensionsTest, DoNothingWithoutARegisteredService) {
    auto clip = Clip("clip");
    // First situation: no locator at all. The clip was made beforehand, so making it does not
    // depend on this state.
    ServiceLocator::set_Current(nullptr);
    CallEveryShortcut(clip);
    ServiceLocator::Initialize();  // a locator without the service
    CallEveryShortcut(clip);
    // The calls above drop their results, so the null answer is checked here separately.
    EXPECT_EQ(AudioExtensions::PlaySound("a"), nullptr);
    EXPECT_TRUE(Errors().empty());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(AudioExtensionsTest, PassTheirSettingsToTheService) {
    Register();
    auto clip = Clip("clip");
    CallEveryShortcut(clip);
    EXPECT_EQ(service->calls, (std::vector<std::string>{
                                  "Play a 1.000000 1.000000 once 0.000000",
                                  "PlayClip clip 1.000000 1.000000 once 0.000000",
                                  "Play b 1.000000 1.000000 loop 0.000000",
                                  "Play c 0.250000 0.500000 loop 0.750000",
                                  "PlayMusic d 2.000000",
                                  "PlayDefaultMusic 3.000000",
                                  "Stop e 0.500000",
                                  "StopClip clip 1.500000",
                              }));
}

TEST_F(AudioExtensionsTest, SoundComponentsCallTheShortcuts) {
    Register();
    auto* object = Engine::GameObject::Create("Button", h.scene());
    auto* player = object->AddComponent<SoundPlayer>();
    player->clip = Clip("fallback");
    player->PlaySound();  // no id: the clip
    // The clip stays set, so the next play also shows that an id takes precedence over it.
    player->soundId = "popup_opens";
    player->PlaySound();
    // Stops by the id as well, with no fade, as the expected "Stop popup_opens 0.000000" shows.
    player->StopSound();

    auto* click = object->AddComponent<PlaySoundOnClick>();
    click->soundId = "button_click";
    Engine::PointerEventData pointer;
    // The sound belongs to pressing down; no release or completed click is simulated.
    click->OnPointerDown(pointer);

    auto* fromAnimation = object->AddComponent<PlaySoundFromAnimationEvent>();
    Engine::AnimationEvent event;
    // The function name picks the action and the string parameter carries the sound id.
    event.functionName = "StartSoundFromTrigger";
    event.stringParameter = "loot_wheel_spin";
    EXPECT_TRUE(fromAnimation->ReceiveAnimationEvent(event));
    // Just the name changes; the parameter is still "loot_wheel_spin", so the stop is aimed at the
    // sound started before.
    event.functionName = "StopSoundFromTrigger";
    EXPECT_TRUE(fromAnimation->ReceiveAnimationEvent(event));

    EXPECT_EQ(service->calls, (std::vector<std::string>{
                                  "PlayClip fallback 1.000000 1.000000 once 0.000000",
                                  "Play popup_opens 1.000000 1.000000 once 0.000000",
                                  "Stop popup_opens 0.000000",
                                  "Play button_click 1.000000 1.000000 once 0.000000",
                                  "Play loot_wheel_spin 1.000000 1.000000 once 0.000000",
                                  "Stop loot_wheel_spin 0.000000",
                              }));
}

TEST_F(AudioExtensionsTest, AnimationClipEventsPlayOnlyClips) {
    Register();
    auto* object = Engine::GameObject::Create("Chest", h.scene());
    auto* fromAnimation = object->AddComponent<PlaySoundFromAnimationEvent>();
    auto& mixer = Engine::AudioSystem::Of(h.engine()).mixer();
    // An event can hand over any engine object, so the component has to check the type itself.
    fromAnimation->PlayAudioClip(std::make_shared<Engine::Object>());  // not a clip: ignored
    fromAnimation->PlayAudioClip(nullptr);
    // Counted before the valid clip, so the single voice expected later can come from that clip
    // alone.
    EXPECT_EQ(mixer.voiceCount(), 0u);
    prefs->sfxOn->value = false;  // this path passes by the switch and the service
    fromAnimation->PlayAudioClip(Clip("chest"));
    EXPECT_EQ(mixer.voiceCount(), 1u);
    EXPECT_TRUE(service->calls.empty());
}

TEST_F(AudioExtensionsTest, StateBehavioursPlayAndStopOnEntryAndExit) {
    Register();
    auto* object = Engine::GameObject::Create("Animated", h.scene());
    auto* animator = object->AddComponent<Engine::Animator>();
    // Stands in for the source that the service hands back to a behaviour.
    auto* held = object->AddComponent<Engine::AudioSource>();
    const Engine::AnimatorStateInfo info{};

    PlaySoundOnEnterAnimationState looped;
    looped.soundId = "reels_spinning";
    looped.loop = true;
    looped.stopOnExit = true;
    // From here on the plays answer with `held`, which gives the looping behaviour something to
    // remember.
    service->source = held;
    held->set_clip(Clip("spin"));
    // The recorder starts nothing, so the source is played by hand. Otherwise it would be silent
    // already and the check after the exit would prove nothing.
    held->Play();
    looped.OnStateEnter(*animator, info, 0);
    EXPECT_EQ(looped.audioSource.Get(), held);
    looped.OnStateExit(*animator, info, 0);
    EXPECT_FALSE(held->isPlaying());

    // The remembered source took another sound in the meantime: leaving the state leaves that one alone.
    held->Play();
    looped.OnStateEnter(*animator, info, 0);
    held->set_clip(Clip("someone else's"));
    // Played again after the clip change so that a source known to be sounding goes into the exit.
    // It is the same source the behaviour remembered; just the clip on it differs.
    held->Play();
    looped.OnStateExit(*animator, info, 0);
    EXPECT_TRUE(held->isPlaying());

    // `service->source` is still `held`, so the play does get a source back. The null checked
    // below therefore comes from the behaviour, not from an empty answer.
    PlaySoundOnEnterAnimationState once;
    once.soundId = "notification";
    once.stopOnExit = true;
    once.OnStateEnter(*animator, info, 0);
    EXPECT_EQ(once.audioSource.Get(), nullptr);  // a single play is not remembered
    // With nothing remembered the exit has nothing to stop, and the expected list has no "Stop
    // notification" line.
    once.OnStateExit(*animator, info, 0);

    StopSoundOnEnterAnimationState stopOnEnter;
    stopOnEnter.soundId = "a";
    stopOnEnter.fadeOutDuration = 0.5f;
    // Entry and exit are both called on the next three behaviours although each acts on one of
    // them; a reaction to the wrong one would add a line to the list.
    stopOnEnter.OnStateEnter(*animator, info, 0);
    stopOnEnter.OnStateExit(*animator, info, 0);
    StopSoundOnExitAnimationState stopOnExit;
    // The fade is left at its default, which shows up as 0 in "Stop b 0.000000".
    stopOnExit.soundId = "b";
    stopOnExit.OnStateEnter(*animator, info, 0);
    stopOnExit.OnStateExit(*animator, info, 0);
    PlayMusicOnEnterAnimationState music;
    music.soundId = "transition_super_attack_music";
    music.crossFadeTime = 1.f;
    music.OnStateEnter(*animator, info, 0);
    music.OnStateExit(*animator, info, 0);

    // The looped sound appears twice as a play and not once as a stop: leaving the state stops the
    // remembered source directly, without going through the service.
    EXPECT_EQ(service->calls, (std::vector<std::string>{
                                  "Play reels_spinning 1.000000 1.000000 loop 0.000000",
                                  "Play reels_spinning 1.000000 1.000000 loop 0.000000",
                                  "Play notification 1.000000 1.000000 once 0.000000",
                                  "Stop a 0.500000",
                                  "Stop b 0.000000",
                                  "PlayMusic transition_super_attack_music 1.000000",
                              }));
}

TEST_F(AudioExtensionsTest, ControllerFilesCanNameTheStateBehaviours) {
    // Has to come first, since CreateType finds a behaviour by its registered name.
    RegisterSoundBehaviourTypes();
    auto made = Engine::StateMachineBehaviour::CreateType(
        PlaySoundOnEnterAnimationState::kTypeName,
        Engine::ParseJsonText(R"({"type": "PlaySoundOnEnterAnimationState", "soundId": "x", "loop": true,
                                  "stopOnExit": true})"));
    // CreateType gives the general behaviour type; the cast shows that the right class was made
    // and opens its fields to the checks.
    auto* play = dynamic_cast<PlaySoundOnEnterAnimationState*>(made.get());
    // An ASSERT ends the test here on null, where an EXPECT would go on to use the null pointer.
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->soundId, "x");
    EXPECT_TRUE(play->loop);
    EXPECT_TRUE(play->stopOnExit);
    // This JSON has no "type" entry, so the name given as the first argument is enough to choose
    // the class. The whole number 2 is read into a float field.
    auto fade = Engine::StateMachineBehaviour::CreateType(StopSoundOnExitAnimationState::kTypeName,
                                                          Engine::ParseJsonText(R"({"fadeOutDuration": 2})"));
    ASSERT_NE(dynamic_cast<StopSoundOnExitAnimationState*>(fade.get()), nullptr);
    EXPECT_FLOAT_EQ(dynamic_cast<StopSoundOnExitAnimationState*>(fade.get())->fadeOutDuration, 2.f);
    // For these two just the registration is checked; nothing is created from them.
    EXPECT_TRUE(Engine::StateMachineBehaviour::IsTypeRegistered(StopSoundOnEnterAnimationState::kTypeName));
    EXPECT_TRUE(Engine::StateMachineBehaviour::IsTypeRegistered(PlayMusicOnEnterAnimationState::kTypeName));
}

}  // namespace
}  // namespace Tovu::Audio
