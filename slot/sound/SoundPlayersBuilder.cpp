#include "slot/sound/SoundPlayersBuilder.h"

#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/base/Ref.h"
#include "engine/data/AssetReference.h"
#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"
#include "server/models/UserPrefsConfig.h"
#include "slot/sound/MusicPlayer.h"
#include "slot/sound/SfxPlayer.h"

namespace Tovu::Audio {

namespace {

constexpr const char* kUserPrefsPath = "Models/UserPrefsConfig";

std::vector<Engine::Ref<Engine::AudioSource>> AddSources(Engine::GameObject* object, int count) {
    std::vector<Engine::Ref<Engine::AudioSource>> sources;
    for (int i = 0; i < count; ++i) {
        auto* source = object->AddComponent<Engine::AudioSource>();
        source->set_playOnAwake(false);
        sources.emplace_back(source);
    }
    return sources;
}

}  // namespace

void BuildSoundPlayers(Engine::Transform* parent) {
    const auto prefs = Engine::AssetReference::Shared<User::UserPrefsConfig>(kUserPrefsPath);

    // Each object is filled while inactive, so the players wake with their fields set whether or not a scene
    // build is under way.
    auto* sfxObject = Engine::GameObject::Create("SfxPlayer", parent);
    sfxObject->SetActive(false);
    auto* sfx = sfxObject->AddComponent<SfxPlayer>();
    sfx->audioSources = AddSources(sfxObject, kSfxSourceCount);
    sfx->sfxOn = prefs->sfxOn;
    sfxObject->SetActive(true);

    if (Engine::FindObjectOfType<MusicPlayer>(true) != nullptr) {
        return;
    }
    auto* musicObject = Engine::GameObject::Create("MusicPlayer", parent);
    musicObject->SetActive(false);
    auto* music = musicObject->AddComponent<MusicPlayer>();
    music->audioSources = AddSources(musicObject, kMusicSourceCount);
    music->musicOn = prefs->musicOn;
    // No default music is shipped yet: the player stays silent until one is set.
    musicObject->SetActive(true);
}

}  // namespace Tovu::Audio
