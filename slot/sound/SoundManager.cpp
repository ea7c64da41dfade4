/*
 * Turns a sound id into a clip and hands the clip to the scene's effect or music player. The asset
 * reader fills the list from JSON, GetClip resolves an id against it, and the id overloads of Play
 * and Stop end in their clip overloads. Failures on the way to a player come back as null, or as
 * no action for Stop, so callers must check the returned source.
 */
#include "slot/sound/SoundManager.h"

#include <exception>

#include "core/logger/TovuLogger.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/data/JsonParseError.h"
#include "engine/device/Console.h"
#include "engine/scene/Find.h"

namespace Tovu::Audio {

using Core::Logger::TovuLogger;

namespace {

// Lets a text member be left out: absent and null both read as an empty string, while a number or
// other type throws and ends the read.
std::string TextMember(const Engine::JsonValue& json, const char* member) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, member);
    if (value == nullptr || value->is_null()) {
        return {};
    }
    if (!value->is_string()) {
        throw Engine::JsonParseError(member, "expected a text");
    }
    return value->get<std::string>();
}

void ReadSoundManager(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& manager = static_cast<SoundManager&>(asset);
    // Reading starts from an empty list, so entries from an earlier read into the same object do
    // not pile up.
    manager.items.clear();
    const Engine::JsonValue* items = Engine::Detail::FindMember(json, "items");
    // A file without items is valid and gives an empty list; a value of another type is an error.
    if (items == nullptr || items->is_null()) {
        return;
    }
    if (!items->is_array()) {
        throw Engine::JsonParseError("items", "expected an array of sound entries");
    }
    for (const Engine::JsonValue& item : *items) {
        if (!item.is_object()) {
            throw Engine::JsonParseError("items", "expected a sound entry object");
        }
        SoundData entry;
        entry.id = TextMember(item, "id");
        entry.path = TextMember(item, "path");
        entry.audioClip = Engine::AssetReference::Read<Engine::AudioClip>(item, "audioClip");
        manager.items.push_back(std::move(entry));
    }
}

// The first component of type T in the loaded scenes; null when no engine runs.
template <class T>
T* FindPlayer() {
    try {
        return Engine::FindObjectOfType<T>();
    } catch (const Engine::InvalidOperationException&) {
        return nullptr;
    }
}

}  // namespace

void RegisterSoundAssetTypes(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has(SoundManager::kTypeName)) {
        // The factory creates a SoundManager, which is what makes the static_cast in
        // ReadSoundManager valid; the two must be changed together.
        registry.Register(
            SoundManager::kTypeName, [] { return std::make_shared<SoundManager>(); }, ReadSoundManager);
    }
}

std::shared_ptr<SoundManager> SoundManager::Load() {
    RegisterSoundAssetTypes();
    return Engine::AssetDatabase::Shared().Load<SoundManager>(Path);
}

std::shared_ptr<Engine::AudioClip> SoundManager::GetClip(const std::string& soundId) const {
    const SoundData* entry = (*this)[soundId];
    if (entry == nullptr) {
        TovuLogger::Error(kMissingSoundPrefix + soundId);
        return nullptr;
    }
    // A set path settles the result. If its resource is missing, the result is null even when the
    // entry also holds a clip.
    if (!entry->path.empty()) {
        try {
            return Engine::AssetReference::IfPresent<Engine::AudioClip>(entry->path);
        } catch (...) {
            // A path the database refuses is as good as a missing resource.
            return nullptr;
        }
    }
    if (!entry->audioClip) {
        TovuLogger::Error("Sound with id " + soundId + " doesn't have AudioClip attached");
        return nullptr;
    }
    return entry->audioClip;
}

SfxPlayer* SoundManager::sfxPlayer() {
    // True before the first lookup, after the player was destroyed and after a search that found
    // none, so a player added later is picked up by the next call.
    if (!sfxPlayer_.IsAlive()) {
        sfxPlayer_ = FindPlayer<SfxPlayer>();
    }
    return sfxPlayer_.Get();
}

MusicPlayer* SoundManager::musicPlayer() {
    if (!musicPlayer_.IsAlive()) {
        musicPlayer_ = FindPlayer<MusicPlayer>();
    }
    return musicPlayer_.Get();
}

Engine::AudioSource* SoundManager::Play(const std::string& soundId, float volume, float pitch, bool loop,
                                        float fadeInDuration) {
    // Tested ahead of GetClip, so an empty id gets its own message and is not looked up.
    if (soundId.empty()) {
        Engine::Console::Error(kEmptyId);
        return nullptr;
    }
    const std::shared_ptr<Engine::AudioClip> clip = GetClip(soundId);
    if (!clip) {
        return nullptr;
    }
    return Play(clip, volume, pitch, loop, fadeInDuration);
}

Engine::AudioSource* SoundManager::Play(const std::shared_ptr<Engine::AudioClip>& audioClip, float volume,
                                        float pitch, bool loop, float fadeInDuration) {
    SfxPlayer* player = sfxPlayer();
    // A missing effect player gives null without a log line, unlike the music methods, which warn.
    return player != nullptr ? player->Play(audioClip, volume, pitch, loop, fadeInDuration) : nullptr;
}

Engine::AudioSource* SoundManager::PlayMusic(const std::string& musicId, float crossFadeDuration) {
    // The clip comes first, so an unknown id logs an error and leaves the current music alone,
    // whether or not a player exists.
    const std::shared_ptr<Engine::AudioClip> clip = GetClip(musicId);
    if (!clip) {
        return nullptr;
    }
    MusicPlayer* player = musicPlayer();
    if (player == nullptr) {
        TovuLogger::Warn(kNoMusicPlayer);
        return nullptr;
    }
    return player->Play(clip, crossFadeDuration);
}

Engine::AudioSource* SoundManager::PlayDefaultMusic(float crossFadeDuration) {
    MusicPlayer* player = musicPlayer();
    if (player == nullptr) {
        TovuLogger::Warn(kNoMusicPlayer);
        return nullptr;
    }
    return player->PlayDefaultMusic(crossFadeDuration);
}

void SoundManager::Stop(const std::string& soundId, float fadeOutDuration) {
    // Resolves the id just as Play does, so stopping an unknown id logs an error too.
    const std::shared_ptr<Engine::AudioClip> clip = GetClip(soundId);
    if (clip) {
        Stop(clip, fadeOutDuration);
    }
}

void SoundManager::Stop(const std::shared_ptr<Engine::AudioClip>& clip, float fadeOutDuration) {
    if (SfxPlayer* player = sfxPlayer()) {
        player->Stop(clip, fadeOutDuration);
    }
}

}  // namespace Tovu::Audio
