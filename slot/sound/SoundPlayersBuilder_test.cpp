/*
 * Runs the builder twice against one registered preferences object, checking first what each
 * player receives and then which player is made again.
 */
#include "slot/sound/SoundPlayersBuilder.h"

#include <gtest/gtest.h>

#include "engine/data/AssetDatabase.h"
#include "engine/scene/Find.h"
#include "slot/sound/SoundTestSupport.h"

namespace Tovu::Audio {
namespace {

class SoundPlayersBuilderTest : public Testing::SoundTest {};

TEST_F(SoundPlayersBuilderTest, MakesBothPlayersOnTheSharedSwitchesAndOnlyOneMusicPlayer) {
    auto shared = std::make_shared<User::UserPrefsConfig>();
    // Registered before the build, because the builder looks the switches up by this path.
    Engine::AssetDatabase::Shared().Register("Models/UserPrefsConfig", shared);
    auto* root = Engine::GameObject::Create("Root", h.scene());
    BuildSoundPlayers(root->transform());

    auto* sfx = Engine::FindObjectOfType<SfxPlayer>();
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->audioSources.size(), static_cast<std::size_t>(kSfxSourceCount));
    EXPECT_EQ(sfx->sfxOn, shared->sfxOn);
    // Expects a source back at once, with no frame run since the build.
    EXPECT_NE(sfx->Play(Clip("click"), 1, 1, false, 0), nullptr);

    auto* music = Engine::FindObjectOfType<MusicPlayer>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->audioSources.size(), static_cast<std::size_t>(kMusicSourceCount));
    EXPECT_EQ(music->musicOn, shared->musicOn);
    EXPECT_EQ(music->gameObject()->scene(), &h.scenes().persistentScene());
    EXPECT_EQ(music->GetPlayingSource(), nullptr);  // no default music shipped yet

    // The music player kept in the persistent scene is still found by the builder's search, so it
    // returns early: 1 + 1 effect players, but 1 music player.
    BuildSoundPlayers(root->transform());  // a later scene: a second effect player, the same music player
    EXPECT_EQ(Engine::FindObjectsOfType<SfxPlayer>().size(), 2u);
    EXPECT_EQ(Engine::FindObjectsOfType<MusicPlayer>().size(), 1u);
}

}  // namespace
}  // namespace Tovu::Audio
