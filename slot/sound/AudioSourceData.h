#pragma once

namespace Tovu::Audio {

// Play settings of one sound. Everything is false or 0 until set, so a caller sets at least volume and pitch.
struct AudioSourceData {
    bool loop = false;
    float pitch = 0;
    float volume = 0;
    float fadeInRatio = 0;
};

}  // namespace Tovu::Audio
