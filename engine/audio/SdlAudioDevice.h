#pragma once

#include <cstdint>
#include <string>

#include "engine/audio/IAudioDevice.h"

namespace Tovu::Engine {

// The sound card through SDL: opens the default output for float stereo at the mixer's rate (SDL converts if
// the hardware wants another format) and renders the mixer on SDL's audio thread. A failure inside that
// callback plays silence for the buffer. Opens under the "dummy" driver too (SDL_AUDIODRIVER=dummy), which
// has no hardware behind it.
class SdlAudioDevice : public IAudioDevice {
public:
    // Frames per buffer SDL asks for; about 21 ms at 48 kHz.
    static constexpr int kBufferFrames = 1024;

    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(AudioMixer& mixer) override;
    void Close() override;
    bool isOpen() const override { return device_ != 0; }
    std::string name() const override;
    const std::string& lastError() const override { return error_; }
    // The SDL driver in use ("pulseaudio", "alsa", "dummy"), empty while closed.
    const std::string& driver() const { return driver_; }

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    AudioMixer* mixer_ = nullptr;
    std::uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    std::string driver_;
    std::string error_;
};

}  // namespace Tovu::Engine
