/*
 * Exercises SoundManager against a test scene: clip lookup, effects, music, and loading the list
 * as an asset. Most tests fill the manager's items by hand and make players in the scene, then
 * compare the returned source with the player's own. The log is part of the contract here, so
 * several tests compare the exact messages and clear the log between steps. One test reads the
 * shipped resources instead of in-memory ones.
 */
#include "slot/sound/SoundManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioTestSupport.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/scene/Destroy.h"
#include "slot/sound/SoundIds.h"
#include "slot/sound/SoundTestSupport.h"

namespace Tovu::Audio {
namespace {

class SoundManagerTest : public Testing::SoundTest {
protected:
    // The audio file loaders go into the shared registry first, since some tests load .wav
    // resources as clips.
    SoundManagerTest() { Engine::AudioClip::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared()); }

    // Leaving out the path keeps it empty, which makes GetClip use the held clip.
    static SoundData Entry(std::string id, std::shared_ptr<Engine::AudioClip> clip, std::string path = {}) {
        SoundData entry;
        entry.id = std::move(id);
        entry.audioClip = std::move(clip);
        entry.path = std::move(path);
        return entry;
    }

    // A one-second WAV resource of 8 kHz silence.
    void AddWav(const std::string& path) {
        using namespace Engine::AudioTest;
        // 8000 samples of 16 bits in one channel take 8000 * 2 = 16000 bytes, so the loaded clip
        // should report 8000 samples.
        const std::string data(8000 * 2, '\0');
        h.resources->Add(path + ".wav",
                         Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + Chunk("data", data)));
    }

    SoundManager manager;
};

TEST_F(SoundManagerTest, FindsClipsByIdAndReportsWhatIsMissing) {
    auto held = Clip("held");
    auto unused = Clip("unused");
    AddWav("Sounds/FromPath");
    manager.items = {
        Entry("held", held),
        Entry("by_path", unused, "Sounds/FromPath"),
        Entry("missing_path", held, "Sounds/Nowhere"),
        Entry("no_clip", nullptr),
        Entry("held", unused),  // a later duplicate is never reached
    };

    EXPECT_EQ(manager.GetClip("held"), held);

    // The path wins over the held clip and is loaded from the resources.
    auto fromPath = manager.GetClip("by_path");
    ASSERT_NE(fromPath, nullptr);
    EXPECT_NE(fromPath, unused);
    // The sample count identifies the clip as the one AddWav wrote.
    EXPECT_EQ(fromPath->samples(), 8000u);

    // A missing resource gives no clip, quietly.
    h.log.Clear();
    EXPECT_EQ(manager.GetClip("missing_path"), nullptr);
    EXPECT_TRUE(Errors().empty());

    EXPECT_EQ(manager.GetClip("no_clip"), nullptr);
    EXPECT_EQ(manager.GetClip("nope"), nullptr);
    // Messages are compared in call order: first the entry without a clip, then the unknown id.
    EXPECT_EQ(Errors(), (std::vector<std::string>{"Sound with id no_clip doesn't have AudioClip attached",
                                                  "can't find sound with id nope"}));
}

TEST_F(SoundManagerTest, PlayAndStopReachTheScenesEffectPlayer) {
    auto click = Clip("click");
    manager.items = {Entry(SoundIds::ButtonClick, click)};
    SfxPlayer* player = MakeSfx(2);

    Engine::AudioSource* source = manager.Play("button_click", 0.5f, 1.5f, false, 0);
    // The player has two sources, and the first free one is expected.
    ASSERT_EQ(source, At(player->audioSources, 0));
    EXPECT_EQ(source->clip(), click);
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_FLOAT_EQ(source->pitch(), 1.5f);

    manager.Stop("button_click", 0);
    EXPECT_FALSE(source->isPlaying());

    // Getting the first source again shows that Stop freed it; had it stayed busy, the second
    // would be the next choice. This half uses the clip overloads, without the list.
    EXPECT_EQ(manager.Play(click, 1, 1, true, 0), source);
    manager.Stop(click, 0);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(SoundManagerTest, AnEmptyOrUnknownIdPlaysNothing) {
    SfxPlayer* player = MakeSfx(1);
    EXPECT_EQ(manager.Play("", 1, 1, false, 0), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{SoundManager::kEmptyId});
    // Without clearing, the message for the empty id would still be in the next comparison.
    h.log.Clear();
    EXPECT_EQ(manager.Play("reels_spinning", 1, 1, false, 0), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"can't find sound with id reels_spinning"});
    EXPECT_FALSE(At(player->audioSources, 0)->isPlaying());
}

TEST_F(SoundManagerTest, FindsTheEffectPlayerAgainWhenTheSceneReplacesIt) {
    auto click = Clip("click");
    EXPECT_EQ(manager.Play(click, 1, 1, false, 0), nullptr);  // no player yet
    SfxPlayer* first = MakeSfx(1);
    // This call caches the first player, so the step after its destruction tests a stale reference
    // and not a first lookup.
    EXPECT_EQ(manager.sfxPlayer(), first);
    // Destroying at once matters: the cached reference must be dead before the next Play.
    Engine::DestroyImmediate(first->gameObject());
    SfxPlayer* second = MakeSfx(1);
    EXPECT_EQ(manager.Play(click, 1, 1, false, 0), At(second->audioSources, 0));
}

TEST_F(SoundManagerTest, MusicGoesThroughTheMusicPlayer) {
    auto theme = Clip("theme");
    auto battle = Clip("battle");
    manager.items = {Entry("battle", battle)};
    EXPECT_EQ(manager.PlayDefaultMusic(0), nullptr);  // no player: a warning, no failure
    EXPECT_EQ(Warnings(), std::vector<std::string>{SoundManager::kNoMusicPlayer});

    MusicPlayer* player = MakeMusic(2, theme);
    // With no clip named, the result is compared with the source the player marks as active.
    EXPECT_EQ(manager.PlayDefaultMusic(0), player->activeSource.Get());
    Engine::AudioSource* source = manager.PlayMusic("battle", 0);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip(), battle);
    // An unknown id must not disturb the music, so the source is checked for its clip once more.
    EXPECT_EQ(manager.PlayMusic("unknown", 0), nullptr);
    EXPECT_EQ(source->clip(), battle);
}

TEST_F(SoundManagerTest, EveryClipOfTheShippedListDecodesAndPlaysById) {
    // Points the shared database at the resource directory before Load, so the list and its clips
    // come from disk.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    auto loaded = SoundManager::Load();
    ASSERT_NE(loaded, nullptr);
    // Loading again gives the same object, not a second copy of the list.
    EXPECT_EQ(SoundManager::Load(), loaded);
    ASSERT_GT(loaded->Count(), 0);
    SfxPlayer* player = MakeSfx(1);
    for (int i = 0; i < loaded->Count(); ++i) {
        const SoundData& entry = (*loaded)[i];
        SCOPED_TRACE(entry.id);
        const auto clip = loaded->GetClip(entry.id);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->length(), 0.f);
        EXPECT_LT(clip->length(), 5.f);
        Engine::AudioSource* source = loaded->Play(entry.id, 1, 1, false, 0);
        ASSERT_EQ(source, At(player->audioSources, 0));
        // Compares sample counts, not clip pointers, because an entry with a path is loaded anew
        // by GetClip and by Play.
        EXPECT_EQ(source->clip()->samples(), clip->samples());
        source->Stop();  // frees the one source for the next entry
    }
    // Both GetClip and Play ran for each entry, so an error from either would show here.
    EXPECT_TRUE(Errors().empty());

    // The slot's own sounds are all in the list.
    for (const char* id :
         {SoundIds::ReelsSpinButton, SoundIds::ReelsSpinning, SoundIds::ReelsSpinningStopV3,
          SoundIds::ReelsSpinningSlowDown, SoundIds::ReelsBigCoinsWinV2, SoundIds::ReelsSmallCoinsWinV2,
          SoundIds::ReelsShieldAdded, SoundIds::ReelsFreeSpinsAnimation, SoundIds::CollectSpins}) {
        // Indexing by id gives a pointer that is null for an unknown id, while indexing by
        // position above gives the entry itself.
        EXPECT_NE((*loaded)[id], nullptr) << id;
    }

    // An id the list does not hold plays nothing and says so.
    EXPECT_EQ(loaded->Play("not_a_sound", 1, 1, false, 0), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"can't find sound with id not_a_sound"});
}

TEST_F(SoundManagerTest, ReadsEntriesFromItsResource) {
    AddWav("Sounds/Held");
    // Four shapes of entry: a clip by path, a held clip, a held clip whose resource is absent, and
    // an id written with a capital I.
    h.resources->Add("SoundManager.json", R"({"$type": "SoundManager", "items": [
        {"id": "a", "path": "Sounds/Held"},
        {"id": "b", "audioClip": "Sounds/Held"},
        {"id": "c", "audioClip": "Sounds/Absent"},
        {"Id": "d"}
    ]})");
    auto loaded = SoundManager::Load();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->Count(), 4);
    EXPECT_EQ((*loaded)[0].path, "Sounds/Held");
    EXPECT_NE((*loaded)[1].audioClip, nullptr);
    // An absent clip resource leaves this entry without a clip but does not fail the load.
    EXPECT_EQ((*loaded)[2].audioClip, nullptr);
    // The member "Id" is accepted for "id", so the case of its first letter does not matter here.
    EXPECT_EQ((*loaded)[3].id, "d");
    EXPECT_NE(loaded->GetClip("a"), nullptr);
    EXPECT_EQ(loaded->GetClip("b"), (*loaded)[1].audioClip);
}

TEST_F(SoundManagerTest, AResourceOfTheWrongShapeDoesNotLoad) {
    // Here items is an object instead of an array, so ReadSoundManager throws; the caller of Load
    // sees null and a logged error, not the exception.
    h.resources->Add("SoundManager.json", R"({"$type": "SoundManager", "items": {"id": "a"}})");
    EXPECT_EQ(SoundManager::Load(), nullptr);
    EXPECT_FALSE(Errors().empty());
}

}  // namespace
}  // namespace Tovu::Audio
