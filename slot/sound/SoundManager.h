#pragma once

#include <memory>
#include <string>

#include "core/lists/ScriptableList.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Ref.h"
#include "engine/data/AssetTypeRegistry.h"
#include "slot/interfaces/ISoundService.h"
#include "slot/sound/MusicPlayer.h"
#include "slot/sound/SfxPlayer.h"
#include "slot/sound/SoundData.h"

namespace Tovu::Audio {

// The sound service: the list of sound entries (id -> clip) as a data asset, playing effects through the
// first SfxPlayer and music through the first MusicPlayer of the loaded scenes. Both players are found on
// first use and again whenever the one found before is gone.
//
//   resources/SoundManager.json:
//     {"$type": "SoundManager", "items": [{"id": "button_click", "path": "Sounds/ButtonClick"},
//                                         {"id": "popup_opens", "audioClip": "Sounds/PopupOpens"}]}
//
// "path" names a clip resource loaded on every use and wins over "audioClip", a clip resource held by the
// entry. Main thread only.
class SoundManager : public Core::ScriptableList<SoundData>, public ISoundService {
public:
    static constexpr const char* Path = "SoundManager";
    static constexpr const char* kTypeName = "SoundManager";
    static constexpr const char* kMissingSoundPrefix = "can't find sound with id ";
    static constexpr const char* kEmptyId = "Sound id is empty";
    static constexpr const char* kNoMusicPlayer = "There is no music player in the loaded scenes";

    // The asset at Path (null, with the database's log line, when it is missing). Registers its asset kind
    // first.
    static std::shared_ptr<SoundManager> Load();

    Engine::AudioSource* Play(const std::string& soundId, float volume, float pitch, bool loop,
                              float fadeInDuration) override;
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>& audioClip, float volume, float pitch,
                              bool loop, float fadeInDuration) override;
    Engine::AudioSource* PlayMusic(const std::string& musicId, float crossFadeDuration) override;
    Engine::AudioSource* PlayDefaultMusic(float crossFadeDuration) override;
    void Stop(const std::string& soundId, float fadeOutDuration) override;
    void Stop(const std::shared_ptr<Engine::AudioClip>& clip, float fadeOutDuration) override;

    // The clip of the first entry with `soundId`: loaded from its path when it has one (null, silently, when
    // there is no such resource), else the entry's clip. An unknown id or an entry without a clip logs an
    // error and gives null.
    std::shared_ptr<Engine::AudioClip> GetClip(const std::string& soundId) const;

    // The players in use, looked up again when the cached one is gone; null when the scenes have none.
    SfxPlayer* sfxPlayer();
    MusicPlayer* musicPlayer();

private:
    Engine::Ref<SfxPlayer> sfxPlayer_;
    Engine::Ref<MusicPlayer> musicPlayer_;
};
TOVU_SERVICE_NAME(SoundManager)

// Makes the "SoundManager" asset kind known to the AssetDatabase. Calling again changes nothing.
void RegisterSoundAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Audio
