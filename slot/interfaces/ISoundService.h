#pragma once

#include <memory>
#include <string>

#include "core/services/IGameService.h"
#include "core/services/ServiceName.h"

namespace Tovu::Engine {
class AudioClip;
class AudioSource;
}  // namespace Tovu::Engine

namespace Tovu::Audio {

// The game's sounds by id: effects through the scene's effect player, music through the music player. Each
// play gives the source that plays, or null when nothing does. The fade-in of the two Play forms is carried
// along and not applied: effects always start at the given volume. Main thread only.
class ISoundService : public Core::ServiceLocator::IGameService {
public:
    virtual Engine::AudioSource* Play(const std::string& soundId, float volume, float pitch, bool loop,
                                      float fadeInDuration) = 0;
    virtual Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>& audioClip, float volume,
                                      float pitch, bool loop, float fadeInDuration) = 0;
    virtual Engine::AudioSource* PlayMusic(const std::string& musicId, float crossFadeDuration) = 0;
    virtual Engine::AudioSource* PlayDefaultMusic(float crossFadeDuration) = 0;
    virtual void Stop(const std::string& soundId, float fadeOutDuration) = 0;
    virtual void Stop(const std::shared_ptr<Engine::AudioClip>& clip, float fadeOutDuration) = 0;
};
TOVU_SERVICE_NAME(ISoundService)

}  // namespace Tovu::Audio
