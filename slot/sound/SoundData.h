#pragma once

#include <memory>
#include <string>

#include "core/lists/IIdentifiable.h"
#include "engine/audio/AudioClip.h"

namespace Tovu::Audio {

// One entry of the sound list: an id and its clip, either held (`audioClip`) or named by a built-in resource
// path (`path`), which wins when set and is loaded on every use.
struct SoundData : public Core::IIdentifiable {
    std::string id;
    std::shared_ptr<Engine::AudioClip> audioClip;
    std::string path;

    std::string Id() const override { return id; }
};

}  // namespace Tovu::Audio
