/*
 * Supplies the value arithmetic that lets one tween implementation serve several value types. Each
 * specialisation is a stateless set of static functions picked at compile time by the value type.
 * Together they are enough to build a value part-way: Sub gives the change from start to end,
 * Scale takes a fraction of it, Add puts it on the start, and Round serves whole-number output.
 * The concept at the end turns the presence of this arithmetic into a template constraint.
 */
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>

#include "engine/base/Math.h"

namespace Tovu::Engine {

// Arithmetic a value type needs to be tweened: a + b, a - b, a * s and rounding to whole numbers. Specialised
// for the types tweens support: float, double, int, std::int64_t, Vec2, Vec3, Rect and Color.
template <class T>
struct TweenTraits;

template <>
struct TweenTraits<float> {
    static float Add(float a, float b) { return a + b; }
    static float Sub(float a, float b) { return a - b; }
    // The product is formed in double and narrowed once, at the end.
    static float Scale(float a, double s) { return static_cast<float>(a * s); }
    static float Round(float a) { return std::round(a); }
};

template <>
struct TweenTraits<double> {
    static double Add(double a, double b) { return a + b; }
    static double Sub(double a, double b) { return a - b; }
    static double Scale(double a, double s) { return a * s; }
    static double Round(double a) { return std::round(a); }
};

// Whole numbers are always whole: a scaled change rounds to the nearest integer.
template <>
struct TweenTraits<std::int64_t> {
    static std::int64_t Add(std::int64_t a, std::int64_t b) { return a + b; }
    static std::int64_t Sub(std::int64_t a, std::int64_t b) { return a - b; }
    static std::int64_t Scale(std::int64_t a, double s) {
        // Halves round away from zero, so 10 scaled by 0.33 gives 3 and by 0.66 gives 7. The trip
        // through double is exact up to 2^53 in magnitude.
        return static_cast<std::int64_t>(std::llround(static_cast<double>(a) * s));
    }
    static std::int64_t Round(std::int64_t a) { return a; }
};

template <>
struct TweenTraits<int> {
    static int Add(int a, int b) { return a + b; }
    static int Sub(int a, int b) { return a - b; }
    static int Scale(int a, double s) { return static_cast<int>(std::lround(a * s)); }
    static int Round(int a) { return a; }
};

template <>
struct TweenTraits<Vec2> {
    static Vec2 Add(Vec2 a, Vec2 b) { return a + b; }
    static Vec2 Sub(Vec2 a, Vec2 b) { return a - b; }
    static Vec2 Scale(Vec2 a, double s) { return a * static_cast<float>(s); }
    static Vec2 Round(Vec2 a) { return {std::round(a.x), std::round(a.y)}; }
};

template <>
struct TweenTraits<Vec3> {
    static Vec3 Add(Vec3 a, Vec3 b) { return a + b; }
    static Vec3 Sub(Vec3 a, Vec3 b) { return a - b; }
    static Vec3 Scale(Vec3 a, double s) { return a * static_cast<float>(s); }
    static Vec3 Round(Vec3 a) { return {std::round(a.x), std::round(a.y), std::round(a.z)}; }
};

template <>
struct TweenTraits<Rect> {
    // A rect is treated as four independent numbers, not as an area, so a difference may have a
    // negative width or height.
    static Rect Add(Rect a, Rect b) { return {a.x + b.x, a.y + b.y, a.width + b.width, a.height + b.height}; }
    static Rect Sub(Rect a, Rect b) { return {a.x - b.x, a.y - b.y, a.width - b.width, a.height - b.height}; }
    static Rect Scale(Rect a, double s) {
        auto f = static_cast<float>(s);
        return {a.x * f, a.y * f, a.width * f, a.height * f};
    }
    static Rect Round(Rect a) {
        return {std::round(a.x), std::round(a.y), std::round(a.width), std::round(a.height)};
    }
};

template <>
struct TweenTraits<Color> {
    // Alpha takes part like the other channels, and nothing here clamps, so an overshooting ease
    // can produce sums beyond 0..1.
    static Color Add(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
    static Color Sub(Color a, Color b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }
    static Color Scale(Color a, double s) {
        auto f = static_cast<float>(s);
        return {a.r * f, a.g * f, a.b * f, a.a * f};
    }
    // Channels are fractions: nothing to round.
    static Color Round(Color a) { return a; }
};

// The primary template is declared but not defined, so an unsupported type makes the concept
// false.
template <class T>
concept Tweenable = requires(T a) {
    { TweenTraits<T>::Add(a, a) } -> std::same_as<T>;
    { TweenTraits<T>::Scale(a, 0.5) } -> std::same_as<T>;
};

}  // namespace Tovu::Engine
