/*
 * Wakes a music player through the shared sound fixture and checks, step by step, which source
 * plays, which clip it holds and how loud it is. MakeMusic builds the player with a number of
 * sources and a default clip; a test then calls the player or changes the switch in `prefs`, and
 * h.RunFor lets time pass between checks. Player and fixture use the same switch object, so the
 * tests steer the player through `prefs`. Volumes inside a fade are checked as ranges, the ends of
 * a fade exactly.
 */
#include "slot/sound/MusicPlayer.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "slot/sound/SoundTestSupport.h"

namespace Tovu::Audio {
namespace {

class MusicPlayerTest : public Testing::SoundTest {
protected:
    // Longer than the time any test here runs, so the default music cannot run out in the middle
    // of a check.
    std::shared_ptr<Engine::AudioClip> theme = Clip("theme", 30.f);
};

TEST_F(MusicPlayerTest, WakesKeptAcrossLoadsAndStartsTheDefaultMusicAtOnce) {
    MusicPlayer* player = MakeMusic(2, theme);
    Engine::AudioSource* first = At(player->audioSources, 0);
    EXPECT_EQ(player->activeSource.Get(), first);
    EXPECT_TRUE(first->isPlaying());
    EXPECT_EQ(first->clip(), theme);
    EXPECT_FLOAT_EQ(first->volume(), 1.f);
    EXPECT_EQ(player->gameObject()->scene(), &h.scenes().persistentScene());
}

TEST_F(MusicPlayerTest, WakingLoadsTheStoredSwitch) {
    prefs->musicOn->value = false;
    prefs->musicOn->Save();
    // Stored and live value now disagree: off is saved, on is in memory. Only a player that
    // reloads the setting while waking ends up with false below.
    prefs->musicOn->value = true;
    MusicPlayer* player = MakeMusic(2, theme);
    EXPECT_FALSE(prefs->musicOn->value);
    EXPECT_EQ(player->GetPlayingSource(), nullptr);
    EXPECT_EQ(player->PlayDefaultMusic(0), nullptr);
    EXPECT_EQ(player->Play(Clip("other"), 0), nullptr);
}

TEST_F(MusicPlayerTest, TheClipAlreadyPlayingIsNotRestarted) {
    MusicPlayer* player = MakeMusic(2, theme);
    h.RunFor(1.0);
    Engine::AudioSource* active = player->activeSource.Get();
    // After a second of play the position is well above 0, so a restart would show as a changed
    // time.
    const float at = active->time();
    EXPECT_EQ(player->Play(theme, 1.f), active);
    EXPECT_EQ(player->PlayDefaultMusic(0), active);
    EXPECT_FLOAT_EQ(active->time(), at);
    EXPECT_FALSE(At(player->audioSources, 1)->isPlaying());
}

TEST_F(MusicPlayerTest, CrossFadeMovesTheMusicToTheFreeSource) {
    MusicPlayer* player = MakeMusic(2, theme);
    auto battle = Clip("battle", 30.f);
    Engine::AudioSource* oldSource = At(player->audioSources, 0);
    Engine::AudioSource* newSource = At(player->audioSources, 1);

    EXPECT_EQ(player->Play(battle, 2.f), newSource);
    EXPECT_EQ(player->activeSource.Get(), newSource);
    EXPECT_EQ(newSource->clip(), battle);
    EXPECT_TRUE(newSource->isPlaying());
    // No time has passed since Play, so the new source already plays but is still at the bottom of
    // its fade.
    EXPECT_FLOAT_EQ(newSource->volume(), 0.f);

    h.RunFor(1.0);  // half way: both sound, one rising, one falling
    EXPECT_TRUE(oldSource->isPlaying());
    // A straight fade would put both sources near 0.5 after 1 of 2 s; the wide bounds leave room
    // for another curve.
    EXPECT_GT(newSource->volume(), 0.2f);
    EXPECT_LT(newSource->volume(), 1.f);
    EXPECT_GT(oldSource->volume(), 0.f);
    EXPECT_LT(oldSource->volume(), 0.8f);

    // 1.0 + 1.1 = 2.1 s, just past the 2 s fade.
    h.RunFor(1.1);
    EXPECT_FALSE(oldSource->isPlaying());
    EXPECT_FLOAT_EQ(newSource->volume(), 1.f);
    EXPECT_TRUE(newSource->isPlaying());

    // And back: the old source is free again.
    EXPECT_EQ(player->PlayDefaultMusic(1.f), oldSource);
    h.RunFor(1.1);
    EXPECT_EQ(oldSource->clip(), theme);
    EXPECT_FLOAT_EQ(oldSource->volume(), 1.f);
    EXPECT_FALSE(newSource->isPlaying());
}

TEST_F(MusicPlayerTest, NoCrossFadeSwitchesOnTheActiveSource) {
    MusicPlayer* player = MakeMusic(2, theme);
    auto battle = Clip("battle");
    Engine::AudioSource* active = player->activeSource.Get();
    h.RunFor(1.0);
    EXPECT_EQ(player->Play(battle, 0), active);
    EXPECT_EQ(active->clip(), battle);
    EXPECT_TRUE(active->isPlaying());
    // The old clip had reached 1 s, so a position under 0.1 shows that the new one began at its
    // start.
    EXPECT_LT(active->time(), 0.1f);
    EXPECT_FLOAT_EQ(active->volume(), 1.f);
    EXPECT_FALSE(At(player->audioSources, 1)->isPlaying());
}

TEST_F(MusicPlayerTest, ASwitchDuringAFadeIsNotUndoneByIt) {
    MusicPlayer* player = MakeMusic(2, theme);
    auto battle = Clip("battle");
    auto calm = Clip("calm");
    Engine::AudioSource* second = player->Play(battle, 2.f);
    h.RunFor(0.5);
    EXPECT_EQ(player->Play(calm, 0), second);  // cut over while the fade-in runs
    // One frame is enough for a fade still running to overwrite the volume that the cut has set.
    h.Tick();
    EXPECT_FLOAT_EQ(second->volume(), 1.f);  // the old fade-in no longer steers it
    // Goes 2.5 s past the start of the 2 s fade, so its end is covered too.
    h.RunFor(2.0);
    EXPECT_EQ(second->clip(), calm);
    EXPECT_FLOAT_EQ(second->volume(), 1.f);
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(MusicPlayerTest, MusicOffPausesAndOnStartsTheDefaultAfresh) {
    MusicPlayer* player = MakeMusic(2, theme);
    Engine::AudioSource* first = At(player->audioSources, 0);
    h.RunFor(3.0);
    prefs->musicOn->SetAndNotify(false);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_GT(first->time(), 2.5f);  // held where it was

    prefs->musicOn->SetAndNotify(true);
    // Looked up afresh, since the test leaves open which source takes the restarted music.
    Engine::AudioSource* playing = player->GetPlayingSource();
    ASSERT_NE(playing, nullptr);
    EXPECT_EQ(playing->clip(), theme);
    // The pause held the position near 3 s; resuming would show that value here.
    EXPECT_LT(playing->time(), 0.1f);
    EXPECT_FLOAT_EQ(playing->volume(), 1.f);

    // On while something plays: nothing changes.
    prefs->musicOn->SetAndNotify(true);
    EXPECT_EQ(player->GetPlayingSource(), playing);
}

TEST_F(MusicPlayerTest, WithoutDefaultMusicNothingPlays) {
    MusicPlayer* player = MakeMusic(2, nullptr);
    EXPECT_EQ(player->GetPlayingSource(), nullptr);
    EXPECT_EQ(player->PlayDefaultMusic(1.f), nullptr);
    player->FadeInDefaultMusic();
    EXPECT_EQ(player->GetPlayingSource(), nullptr);
}

TEST_F(MusicPlayerTest, FadeInDefaultMusicTakesOneSecond) {
    // Stored as off, so the player wakes silent. With the theme already playing, the call below
    // would leave it at volume 1 and no fade could be seen.
    prefs->musicOn->value = false;
    prefs->musicOn->Save();
    MusicPlayer* player = MakeMusic(2, theme);
    prefs->musicOn->value = true;  // switched on without notifying: nothing started yet
    player->FadeInDefaultMusic();
    Engine::AudioSource* active = player->activeSource.Get();
    ASSERT_NE(active, nullptr);
    EXPECT_FLOAT_EQ(active->volume(), 0.f);
    h.RunFor(0.5);
    EXPECT_GT(active->volume(), 0.f);
    EXPECT_LT(active->volume(), 1.f);
    h.RunFor(0.6);
    EXPECT_FLOAT_EQ(active->volume(), 1.f);
}

// The switch is heard while the player is enabled and active, by one handler however often it was enabled,
// and no longer once the player is gone.
TEST_F(MusicPlayerTest, TheSwitchIsHeardOnlyWhileEnabledAndOnceAfterEachEnable) {
    MusicPlayer* player = MakeMusic(2, theme);
    Engine::AudioSource* first = At(player->audioSources, 0);
    auto& switched = prefs->musicOn->Updated;
    EXPECT_EQ(switched.Count(), 1u);

    player->set_enabled(false);
    EXPECT_EQ(switched.Count(), 0u);
    prefs->musicOn->SetAndNotify(false);
    EXPECT_TRUE(first->isPlaying()) << "a disabled player does not hear the switch";
    for (int round = 1; round <= 2; ++round) {
        player->set_enabled(true);
        // In the second round the component is already enabled, so enabling it again must not add
        // a second handler.
        EXPECT_EQ(switched.Count(), 1u);
        player->gameObject()->SetActive(false);
        EXPECT_EQ(switched.Count(), 0u);
        player->gameObject()->SetActive(true);
    }
    EXPECT_EQ(switched.Count(), 1u);

    Engine::GameObject* object = player->gameObject();
    object->manager().DestroyImmediate(object);
    EXPECT_EQ(switched.Count(), 0u);
    // With a handler left behind, this would call into the destroyed player.
    prefs->musicOn->SetAndNotify(true);
}

}  // namespace
}  // namespace Tovu::Audio
