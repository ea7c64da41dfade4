/*
 * Turns frame time into whole mixer frames, either skipped over or rendered into a buffer that
 * keeps growing until cleared.
 */
#include "engine/audio/NullAudioDevice.h"

#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace Tovu::Engine {

bool NullAudioDevice::Open(AudioMixer& mixer) {
    mixer_ = &mixer;
    pendingFrames_ = 0;
    framesAdvanced_ = 0;
    return true;
}

void NullAudioDevice::Close() {
    mixer_ = nullptr;
}

void NullAudioDevice::Advance(float unscaledSeconds) {
    // The negated comparison also turns away NaN.
    if (!mixer_ || !(unscaledSeconds > 0) || !std::isfinite(unscaledSeconds)) {
        return;
    }
    // At 48000 Hz, calls of 0.00003 s add 1.44 frames each: the first moves 1 and keeps 0.44, the
    // third moves 2.
    pendingFrames_ += static_cast<double>(unscaledSeconds) * mixer_->sampleRate();
    const double whole = std::floor(pendingFrames_);
    pendingFrames_ -= whole;
    const auto frames = static_cast<std::size_t>(whole);
    framesAdvanced_ += frames;
    if (!capture_) {
        mixer_->Advance(frames);
        return;
    }
    const std::size_t start = captured_.size();
    captured_.resize(start + frames * AudioMixer::kChannels);
    mixer_->Render(captured_.data() + start, frames);
}

}  // namespace Tovu::Engine
