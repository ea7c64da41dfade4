#pragma once

// Test support for the sound code: an engine with the game's logger writing to its console, clips of known
// length and players built the way a scene builds them. Header only, for *_test.cpp files.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "server/models/UserPrefsConfig.h"
#include "slot/sound/MusicPlayer.h"
#include "slot/sound/SfxPlayer.h"

namespace Tovu::Audio::Testing {

class SoundTest : public ::testing::Test {
protected:
    SoundTest() { prefs = std::make_shared<User::UserPrefsConfig>(); }

    // A quiet tone of `seconds` at a low rate (cheap to mix).
    static std::shared_ptr<Engine::AudioClip> Clip(const std::string& name, float seconds = 10.f) {
        Engine::AudioClip::ToneSettings settings;
        settings.duration = seconds;
        settings.sampleRate = 8000;
        settings.frequency = 220.f;
        settings.amplitude = 0.1f;
        return Engine::AudioClip::Tone(name, settings);
    }

    static std::vector<Engine::Ref<Engine::AudioSource>> AddSources(Engine::GameObject* object, int count) {
        std::vector<Engine::Ref<Engine::AudioSource>> sources;
        for (int i = 0; i < count; ++i) {
            auto* source = object->AddComponent<Engine::AudioSource>();
            source->set_playOnAwake(false);
            sources.emplace_back(source);
        }
        return sources;
    }

    SfxPlayer* MakeSfx(int sources) {
        auto* object = Engine::GameObject::Create("SfxPlayer", h.scene());
        object->SetActive(false);
        auto* player = object->AddComponent<SfxPlayer>();
        player->audioSources = AddSources(object, sources);
        player->sfxOn = prefs->sfxOn;
        object->SetActive(true);
        return player;
    }

    MusicPlayer* MakeMusic(int sources, std::shared_ptr<Engine::AudioClip> defaultMusic) {
        auto* object = Engine::GameObject::Create("MusicPlayer", h.scene());
        object->SetActive(false);
        auto* player = object->AddComponent<MusicPlayer>();
        player->audioSources = AddSources(object, sources);
        player->musicOn = prefs->musicOn;
        player->defaultMusic = std::move(defaultMusic);
        object->SetActive(true);
        return player;
    }

    static Engine::AudioSource* At(const std::vector<Engine::Ref<Engine::AudioSource>>& sources, int index) {
        return sources.at(static_cast<std::size_t>(index)).Get();
    }

    std::vector<std::string> Errors() const { return h.log.Texts(Engine::LogType::Error); }
    std::vector<std::string> Warnings() const { return h.log.Texts(Engine::LogType::Warning); }

    Engine::EngineHarness h;
    // Keeps the game's logger writing to the console, so that its lines reach the harness's log.
    Tovu::Testing::TestLogCapture capture;
    std::shared_ptr<User::UserPrefsConfig> prefs;
};

}  // namespace Tovu::Audio::Testing
