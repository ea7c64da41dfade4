#pragma once

namespace Tovu::Engine {

// Where content sits in a rectangle: rows upper, middle, lower; columns left, center, right.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0 (left), 0.5 or 1 (right).
constexpr float HorizontalFraction(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 (upper), 0.5 or 1 (lower): measured downwards from the top edge.
constexpr float VerticalFractionFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

}  // namespace Tovu::Engine
