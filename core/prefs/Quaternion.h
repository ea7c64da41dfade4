#pragma once

namespace Tovu::Core::Data {

// A rotation as its four components, kept only so that stored arrays can hold rotations; the engine itself
// turns nothing in space.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace Tovu::Core::Data
