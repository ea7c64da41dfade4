#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/audio/IAudioDevice.h"

namespace Tovu::Engine {

// A device without sound hardware, for tests and headless runs: each frame it moves the mixer on by the
// frame's real seconds (whole output frames; the remainder carries over), so playheads advance and clips end
// exactly as they would when heard. With capture on it renders and keeps the output instead, for tests that
// check what would have been heard.
class NullAudioDevice : public IAudioDevice {
public:
    bool Open(AudioMixer& mixer) override;
    void Close() override;
    bool isOpen() const override { return mixer_ != nullptr; }
    void Advance(float unscaledSeconds) override;
    std::string name() const override { return "null"; }
    const std::string& lastError() const override { return error_; }

    void set_capture(bool capture) { capture_ = capture; }
    bool capture() const { return capture_; }
    // Interleaved stereo rendered while capture was on.
    const std::vector<float>& captured() const { return captured_; }
    void ClearCaptured() { captured_.clear(); }
    // Output frames the device has moved the mixer on since it was opened.
    std::size_t framesAdvanced() const { return framesAdvanced_; }

private:
    AudioMixer* mixer_ = nullptr;
    double pendingFrames_ = 0;
    std::size_t framesAdvanced_ = 0;
    bool capture_ = false;
    std::vector<float> captured_;
    std::string error_;
};

}  // namespace Tovu::Engine
