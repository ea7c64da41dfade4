#pragma once

#include <string>

namespace Tovu::Engine {

class AudioMixer;

// Where the mixer's output goes. A device is opened on one mixer and pulls from it until closed: a device
// with a thread of its own (SDL) renders on that thread; one without (null) moves the mixer on once a frame
// in Advance, on the main thread. Open, Close and Advance are called from the main thread only.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;

    // Starts pulling from `mixer` (at the mixer's sample rate, stereo). False, with lastError set, when the
    // device cannot open; the mixer is then not touched.
    virtual bool Open(AudioMixer& mixer) = 0;
    // Stops pulling; after it returns the device no longer touches the mixer. Closing a closed device does
    // nothing.
    virtual void Close() = 0;
    virtual bool isOpen() const = 0;
    // Once a frame with the frame's real (unscaled) seconds.
    virtual void Advance(float /*unscaledSeconds*/) {}
    virtual std::string name() const = 0;
    virtual const std::string& lastError() const = 0;
};

}  // namespace Tovu::Engine
