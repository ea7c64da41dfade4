#pragma once

#include <string_view>

namespace Tovu::Engine {

// A snapshot of the state an animator layer stands in (a copy: it does not follow later updates).
struct AnimatorStateInfo {
    int fullPathHash = 0;   // Animator::StringToHash("<layer>.<state>")
    int shortNameHash = 0;  // Animator::StringToHash("<state>")
    // Time in the state divided by the clip's length: 0.5 is half way; it grows past 1 as a looping clip
    // comes round again, and past 1 on a clip that has ended and holds its last frame.
    float normalizedTime = 0;
    float length = 0;  // the clip's length in seconds
    float speed = 1;   // the state's speed
    bool loop = false;

    // True when `name` is the state's name or its full path ("Base Layer.closed").
    bool IsName(std::string_view name) const;
};

}  // namespace Tovu::Engine
