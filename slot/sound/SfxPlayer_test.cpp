/*
 * Exercises the effect player on small sets of sources, where it is easy to foresee which source a
 * play must take. MakeSfx builds the player with the given number of sources; tests then play
 * clips, change the switch in `prefs` or let time pass with h.RunFor, and look at the sources
 * themselves. Time-based tests use a source's position as evidence: a small value means it was
 * started again, a large one that it was left alone. Several cases check that work scheduled for
 * an earlier sound cannot disturb a later one.
 */
#include "slot/sound/SfxPlayer.h"

#include <gtest/gtest.h>

#include "core/testing/ScopedGlobal.h"
#include "engine/scene/Destroy.h"
#include "engine/time/Time.h"
#include "slot/sound/SoundTestSupport.h"

namespace Tovu::Audio {
namespace {

class SfxPlayerTest : public Testing::SoundTest {};

TEST_F(SfxPlayerTest, PlaysEachClipOnTheFirstFreeSourceWithItsSettings) {
    SfxPlayer* player = MakeSfx(3);
    auto click = Clip("click");
    auto coins = Clip("coins");

    // Volume, pitch and fade-in amount all differ, so a value that lands in the wrong setting
    // shows below.
    Engine::AudioSource* first = player->Play(click, 0.5f, 1.25f, false, 0.7f);
    ASSERT_EQ(first, At(player->audioSources, 0));
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->clip(), click);
    EXPECT_FLOAT_EQ(first->volume(), 0.5f);  // the fade-in is not applied
    EXPECT_FLOAT_EQ(first->pitch(), 1.25f);
    EXPECT_FALSE(first->loop());

    // The same clip again takes another source; a third clip the last one.
    EXPECT_EQ(player->Play(click, 1, 1, false, 0), At(player->audioSources, 1));
    EXPECT_EQ(player->Play(coins, 1, 1, true, 0), At(player->audioSources, 2));
    EXPECT_TRUE(At(player->audioSources, 2)->loop());
    EXPECT_EQ(player->FindPlayingAudioSource(coins), At(player->audioSources, 2));
    EXPECT_TRUE(Warnings().empty());

    // Every source busy: dropped with a warning.
    EXPECT_EQ(player->FindFreeSource(), nullptr);
    // The clip already sounds on the third source, yet a repeat needs a source of its own and is
    // dropped.
    EXPECT_EQ(player->Play(coins, 1, 1, false, 0), nullptr);
    EXPECT_EQ(Warnings(), std::vector<std::string>{SfxPlayer::kNoFreeSource});

    // A source that finished is free again.
    player->Stop(click, 0);
    // Two sources were playing the click; Stop ends only the first match, so the first source is
    // the free one.
    EXPECT_EQ(player->FindFreeSource(), At(player->audioSources, 0));
}

TEST_F(SfxPlayerTest, ASourceThatRanOutIsFreeAgain) {
    SfxPlayer* player = MakeSfx(1);
    EXPECT_NE(player->Play(Clip("short", 0.1f), 1, 1, false, 0), nullptr);
    EXPECT_EQ(player->FindFreeSource(), nullptr);
    // Twice the length of the clip, which does not loop and so ends by itself.
    h.RunFor(0.2);
    EXPECT_EQ(player->FindFreeSource(), At(player->audioSources, 0));
}

TEST_F(SfxPlayerTest, SwitchedOffPlaysNothingAndTurningOffStopsAll) {
    SfxPlayer* player = MakeSfx(2);
    auto clip = Clip("click");
    // One looped and one single play, so that both kinds are seen to stop.
    player->Play(clip, 1, 1, true, 0);
    player->Play(clip, 1, 1, false, 0);

    prefs->sfxOn->SetAndNotify(false);
    EXPECT_FALSE(At(player->audioSources, 0)->isPlaying());
    EXPECT_FALSE(At(player->audioSources, 1)->isPlaying());
    EXPECT_EQ(player->Play(clip, 1, 1, false, 0), nullptr);
    EXPECT_FALSE(At(player->audioSources, 0)->isPlaying());

    prefs->sfxOn->SetAndNotify(true);
    EXPECT_NE(player->Play(clip, 1, 1, false, 0), nullptr);

    // Without a switch at all nothing plays either.
    player->sfxOn = nullptr;
    EXPECT_EQ(player->Play(clip, 1, 1, false, 0), nullptr);
    EXPECT_EQ(player->Play(nullptr, 1, 1, false, 0), nullptr);
}

TEST_F(SfxPlayerTest, PausingTheApplicationStopsEffects) {
    SfxPlayer* player = MakeSfx(2);
    h.Tick();  // started, so the pause reaches it
    player->Play(Clip("loop"), 1, 1, true, 0);
    h.engine().Pause(true);
    EXPECT_FALSE(At(player->audioSources, 0)->isPlaying());
}

TEST_F(SfxPlayerTest, ALoopStillPlayingAfterTheAutoStopTimeRestartsOnce) {
    SfxPlayer* player = MakeSfx(1);
    // At 10 s the clip does not wrap round during the checks, so a small position can only come
    // from a restart.
    auto clip = Clip("spin", 10.f);
    Engine::AudioSource* source = player->Play(clip, 1, 1, true, 0);
    ASSERT_NE(source, nullptr);

    h.RunFor(4.9);
    EXPECT_GT(source->time(), 4.5f);
    h.RunFor(0.3);  // past 5 s: started again from its beginning
    EXPECT_TRUE(source->isPlaying());
    EXPECT_LT(source->time(), 0.5f);
    // The restart came at 5 s and the clock now reads about 11.2 s, so the position is near 6.2. A
    // second restart at 10 s would leave it near 1.2.
    h.RunFor(6.0);  // no second restart
    EXPECT_GT(source->time(), 5.5f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(SfxPlayerTest, TheLoopCheckIgnoresTheTimeScale) {
    SfxPlayer* player = MakeSfx(1);
    player->autoStopSoundAfterSeconds = 2.f;
    // At scale 0 scaled time stands still, so the check can fire only if it runs on unscaled time.
    Tovu::Testing::ScopedGlobal scale(&Engine::Time::set_timeScale, 0.f, 1.f);
    Engine::AudioSource* source = player->Play(Clip("loop", 10.f), 1, 1, true, 0);
    ASSERT_NE(source, nullptr);
    h.RunFor(1.9);
    EXPECT_GT(source->time(), 1.5f);
    // 1.9 + 0.3 = 2.2 s, just past the 2 s set above, so the position is near 0.2 again.
    h.RunFor(0.3);
    EXPECT_LT(source->time(), 0.5f);
}

TEST_F(SfxPlayerTest, TheLoopCheckLeavesASourceAloneThatNowPlaysAnotherClipOrStopped) {
    SfxPlayer* player = MakeSfx(2);
    auto loop = Clip("loop", 10.f);
    auto other = Clip("other", 10.f);
    // Neither play loops, so Play schedules no check of its own and the two direct calls below are
    // the only ones.
    Engine::AudioSource* reused = player->Play(other, 1, 1, false, 0);
    Engine::AudioSource* stopped = player->Play(loop, 1, 1, false, 0);
    stopped->Stop();
    // Each call fails one condition: the first source plays but holds another clip, the second
    // holds the clip but has stopped.
    SfxPlayer::DelayedStopSound(reused, loop, 1.f);
    SfxPlayer::DelayedStopSound(stopped, loop, 1.f);
    h.RunFor(1.5);
    EXPECT_EQ(reused->clip(), other);
    // A restart at 1 s would leave the position near 0.5 instead of 1.5.
    EXPECT_GT(reused->time(), 1.2f);
    EXPECT_FALSE(stopped->isPlaying());

    // A source destroyed before the check: nothing happens.
    SfxPlayer::DelayedStopSound(reused, other, 0.5f);
    Engine::DestroyImmediate(player->gameObject());
    h.RunFor(1.0);
    EXPECT_TRUE(h.UnhandledReports().empty());
}

TEST_F(SfxPlayerTest, StopCutsAtOnceOrFadesOut) {
    SfxPlayer* player = MakeSfx(2);
    auto a = Clip("a");
    auto b = Clip("b");
    Engine::AudioSource* sa = player->Play(a, 0.8f, 1, false, 0);
    Engine::AudioSource* sb = player->Play(b, 0.8f, 1, false, 0);

    // A negative duration takes the same immediate path as 0.
    player->Stop(a, -1.f);
    EXPECT_FALSE(sa->isPlaying());
    EXPECT_FLOAT_EQ(sa->volume(), 0.f);

    player->Stop(b, 1.f);
    EXPECT_TRUE(sb->isPlaying());
    // Half of the 1 s fade, so the volume lies between the starting 0.8 and 0.
    h.RunFor(0.5);
    EXPECT_TRUE(sb->isPlaying());
    EXPECT_GT(sb->volume(), 0.f);
    EXPECT_LT(sb->volume(), 0.8f);
    h.RunFor(0.6);
    EXPECT_FALSE(sb->isPlaying());
    EXPECT_FLOAT_EQ(sb->volume(), 0.f);

    // A clip nobody plays: nothing happens.
    player->Stop(Clip("c"), 0);
    player->Stop(nullptr, 0);
}

TEST_F(SfxPlayerTest, ASourceReusedAfterStopAllIsNotCutByTheOldFade) {
    SfxPlayer* player = MakeSfx(1);
    auto a = Clip("a");
    auto b = Clip("b");
    player->Play(a, 1, 1, false, 0);
    player->Stop(a, 1.f);
    h.RunFor(0.2);
    player->StopAll();
    // With a single source, the new clip must land on the one whose fade was cut short.
    Engine::AudioSource* source = player->Play(b, 1, 1, false, 0);
    ASSERT_NE(source, nullptr);
    // The old fade would have ended 0.8 s into this run and stopped the new clip.
    h.RunFor(1.5);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->volume(), 1.f);
}

TEST_F(SfxPlayerTest, DestroyedSourcesAreSkipped) {
    SfxPlayer* player = MakeSfx(0);
    auto* other = Engine::GameObject::Create("Other", h.scene());
    auto* gone = other->AddComponent<Engine::AudioSource>();
    player->audioSources.emplace_back(gone);
    // The entry stays in the list, but its reference now gives null; as the only entry, it leaves
    // the player with nothing to use.
    Engine::DestroyImmediate(gone);
    EXPECT_EQ(player->FindFreeSource(), nullptr);
    EXPECT_EQ(player->Play(Clip("a"), 1, 1, false, 0), nullptr);
    player->StopAll();
}

// The switch is heard while the player is enabled and active, by one handler however often it was enabled,
// and no longer once the player is gone.
TEST_F(SfxPlayerTest, TheSwitchIsHeardOnlyWhileEnabledAndOnceAfterEachEnable) {
    SfxPlayer* player = MakeSfx(1);
    auto& switched = prefs->sfxOn->Updated;
    EXPECT_EQ(switched.Count(), 1u);
    Engine::AudioSource* source = player->Play(Clip("click"), 1, 1, false, 0);
    ASSERT_NE(source, nullptr);

    player->set_enabled(false);
    EXPECT_EQ(switched.Count(), 0u);
    prefs->sfxOn->SetAndNotify(false);
    // The value is off by now, but only the handler stops sounds that already play.
    EXPECT_TRUE(source->isPlaying()) << "a disabled player does not hear the switch";
    for (int round = 1; round <= 2; ++round) {
        player->set_enabled(true);
        // Covers both ways to stop listening, the component's own flag and its object's active
        // state; in round two enabling is a repeat and must not add a handler.
        EXPECT_EQ(switched.Count(), 1u);
        player->gameObject()->SetActive(false);
        EXPECT_EQ(switched.Count(), 0u);
        player->gameObject()->SetActive(true);
    }
    EXPECT_EQ(switched.Count(), 1u);

    Engine::DestroyImmediate(player->gameObject());
    EXPECT_EQ(switched.Count(), 0u);
    // Notifies once more after the player is gone, when a leftover handler would reach a destroyed
    // object.
    prefs->sfxOn->SetAndNotify(true);
}

}  // namespace
}  // namespace Tovu::Audio
