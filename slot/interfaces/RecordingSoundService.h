#pragma once

// For tests only: a sound service that plays nothing and keeps the ids of the sounds asked for by id, in
// order.

#include <memory>
#include <string>
#include <vector>

#include "slot/interfaces/ISoundService.h"

namespace Tovu::Audio::Testing {

class RecordingSoundService final : public ISoundService {
public:
    std::vector<std::string> played;

    Engine::AudioSource* Play(const std::string& soundId, float, float, bool, float) override {
        played.push_back(soundId);
        return nullptr;
    }
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>&, float, float, bool, float) override {
        return nullptr;
    }
    Engine::AudioSource* PlayMusic(const std::string&, float) override { return nullptr; }
    Engine::AudioSource* PlayDefaultMusic(float) override { return nullptr; }
    void Stop(const std::string&, float) override {}
    void Stop(const std::shared_ptr<Engine::AudioClip>&, float) override {}
};

}  // namespace Tovu::Audio::Testing
