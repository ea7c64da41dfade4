/*
 * Turns short static calls into full calls on the sound service, filling in the settings the
 * caller left out. The service is looked up anew each time, so a shortcut follows whatever is
 * registered at that moment.
 */
#include "slot/sound/AudioExtensions.h"

#include "core/services/ServiceLocator.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Audio {

namespace {

// Null both without a current locator and with one that lacks the service. The shared pointer
// given back keeps the service alive until the shortcut returns.
std::shared_ptr<ISoundService> Service() {
    return Services::ServiceLocator::TryGetS<ISoundService>();
}

}  // namespace

Engine::AudioSource* AudioExtensions::PlaySound(const std::string& soundId) {
    const auto service = Service();
    return service ? service->Play(soundId, 1, 1, false, 0) : nullptr;
}

Engine::AudioSource* AudioExtensions::PlaySound(const std::shared_ptr<Engine::AudioClip>& clip) {
    const auto service = Service();
    return service ? service->Play(clip, 1, 1, false, 0) : nullptr;
}

Engine::AudioSource* AudioExtensions::PlayLoopSound(const std::string& soundId) {
    const auto service = Service();
    return service ? service->Play(soundId, 1, 1, true, 0) : nullptr;
}

Engine::AudioSource* AudioExtensions::PlaySound(const std::string& soundId, const AudioSourceData& data) {
    const auto service = Service();
    // Volume goes before pitch here, the reverse of their order in AudioSourceData: {true, 0.5,
    // 0.25, 0.75} arrives as volume 0.25, pitch 0.5, looped, fade 0.75.
    return service ? service->Play(soundId, data.volume, data.pitch, data.loop, data.fadeInRatio) : nullptr;
}

Engine::AudioSource* AudioExtensions::PlayMusic(const std::string& soundId, float crossFadeTime) {
    const auto service = Service();
    return service ? service->PlayMusic(soundId, crossFadeTime) : nullptr;
}

Engine::AudioSource* AudioExtensions::PlayDefaultMusic(float crossFadeTime) {
    const auto service = Service();
    return service ? service->PlayDefaultMusic(crossFadeTime) : nullptr;
}

void AudioExtensions::StopSound(const std::string& soundId, float fadeOutDuration) {
    if (const auto service = Service()) {
        service->Stop(soundId, fadeOutDuration);
    }
}

void AudioExtensions::StopSound(const std::shared_ptr<Engine::AudioClip>& clip, float fadeOutDuration) {
    // Like every other shortcut: a missing service is no reason for a stop call to fail its caller.
    if (const auto service = Service()) {
        service->Stop(clip, fadeOutDuration);
    }
}

}  // namespace Tovu::Audio
