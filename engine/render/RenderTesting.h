#pragma once

// Shared pieces of the render tests (included only by *_test.cpp files).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/UiTesting.h"

namespace Tovu::Engine::RenderTesting {

// The test programs run without a display: SDL's dummy drivers, unless the environment chose others.
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

inline bool Near(const Color& a, const Color& b, float tolerance = 0.03f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

inline std::string Describe(const Color& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.3f, %.3f, %.3f, %.3f)", c.r, c.g, c.b, c.a);
    return buf;
}

// A UI test whose frames are drawn into a 540 x 960 picture (one pixel per canvas unit).
class RenderTest : public UiTesting::UiTest {
protected:
    RenderTest() { UseDummyDrivers(); }

    // Runs a frame (layout, tints) and draws it.
    void Draw() {
        h.Tick();
        renderer.RenderFrame();
    }
    Color At(int x, int y) const { return renderer.GetPixel(x, y); }

    // Pixels in `area` (or, with outside, everywhere but `area`) brighter than `threshold` in any channel.
    int CountBright(const Rect& area, bool outside = false, float threshold = 0.5f) const {
        int n = 0;
        for (int y = 0; y < renderer.pixelHeight(); ++y) {
            for (int x = 0; x < renderer.pixelWidth(); ++x) {
                const bool in =
                    area.Contains(Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
                if (in == outside) {
                    continue;
                }
                const Color c = renderer.GetPixel(x, y);
                if (c.r > threshold || c.g > threshold || c.b > threshold) {
                    ++n;
                }
            }
        }
        return n;
    }

    OffscreenRenderer renderer{540, 960};
};

#define EXPECT_COLOR_NEAR(actual, expected)                                           \
    EXPECT_TRUE(::Tovu::Engine::RenderTesting::Near((actual), (expected)))            \
        << "got " << ::Tovu::Engine::RenderTesting::Describe(actual) << ", expected " \
        << ::Tovu::Engine::RenderTesting::Describe(expected)

}  // namespace Tovu::Engine::RenderTesting
