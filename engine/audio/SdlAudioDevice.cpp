#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/AudioMixer.h"

namespace Tovu::Engine {

SdlAudioDevice::~SdlAudioDevice() {
    Close();
}

std::string SdlAudioDevice::name() const {
    return driver_.empty() ? std::string("sdl") : "sdl:" + driver_;
}

bool SdlAudioDevice::Open(AudioMixer& mixer) {
    Close();
    error_.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = std::string("SDL audio could not start: ") + SDL_GetError();
        return false;
    }
    subsystemStarted_ = true;

    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = mixer.sampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = AudioMixer::kChannels;
    want.samples = kBufferFrames;
    want.callback = [](void* self, Uint8* stream, int bytes) { Callback(self, stream, bytes); };
    want.userdata = this;
    mixer_ = &mixer;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants, so the callback always sees our
    // format.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error_ = std::string("the SDL audio device could not open: ") + SDL_GetError();
        mixer_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
        return false;
    }
    device_ = id;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "";
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioDevice::Close() {
    if (device_ != 0) {
        // Returns once the callback has finished and will not run again.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    mixer_ = nullptr;
    driver_.clear();
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
    // SDL's thread: only the mixer (which locks) is touched here, and nothing may escape.
    auto* device = static_cast<SdlAudioDevice*>(self);
    if (bytes <= 0) {
        return;
    }
    const auto frames = static_cast<std::size_t>(bytes) / (sizeof(float) * AudioMixer::kChannels);
    if (!device->mixer_ || frames == 0) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    // The buffer SDL hands over is suitably aligned for its own sample format (float here).
    device->mixer_->Render(reinterpret_cast<float*>(stream), frames);
    const std::size_t used = frames * sizeof(float) * AudioMixer::kChannels;
    if (used < static_cast<std::size_t>(bytes)) {
        std::memset(stream + used, 0, static_cast<std::size_t>(bytes) - used);
    }
}

}  // namespace Tovu::Engine
