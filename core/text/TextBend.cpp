/*
 * Reshapes a label's glyph quads in place after a forced mesh rebuild, then pushes the changed
 * vertices back to the label. Each visible quad is moved to its own baseline pivot, turned, lifted
 * and moved back. Nothing is kept between calls, so the curve and scale have to be passed every
 * time.
 */
#include "core/text/TextBend.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Text.h"

namespace Tovu::Core::UI {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.0174532924f;
}  // namespace

bool TextBend::Apply(Engine::Text& text, const Engine::AnimationCurve& curve, float scale) {
    text.ForceMeshUpdate();
    Engine::TextInfo& info = text.textInfo();
    if (info.characterCount() == 0) {
        return false;
    }
    const Engine::Rect bounds = text.textBounds();
    const float minX = bounds.xMin();
    const float width = bounds.xMax() - minX;
    // Negating the test also refuses a NaN width, which would otherwise reach the division for x0.
    if (!(width > 0) || !std::isfinite(width)) {
        return false;
    }
    for (Engine::TextCharacter& c : info.characters) {
        if (!c.isVisible) {
            continue;
        }
        auto& v = c.vertices;
        const Engine::Vec2 mid((v[0].x + v[2].x) / 2, c.baseline);
        for (auto& p : v) {
            p = Engine::Vec2(p.x - mid.x, p.y - mid.y);
        }
        const float x0 = (mid.x - minX) / width;
        const float x1 = x0 + 0.0001f;
        const float y0 = curve.Evaluate(x0) * scale;
        const float y1 = curve.Evaluate(x1) * scale;
        // The slope from this character's point on the curve to one a hair to its right.
        const float tx = (x1 * width + minX) - mid.x;
        const float ty = y1 - y0;
        const float length = std::sqrt(tx * tx + ty * ty);
        const float cosine = length > 0 ? std::clamp(tx / length, -1.f, 1.f) : 1.f;
        const float a = std::acos(cosine) * kRadToDeg;
        // acos gives an angle of 0 to 180 without a sign, so a falling slope is mirrored: tx 0.02
        // with ty -0.02 gives a = 45 and angle 315.
        const float angle = ty > 0 ? a : 360 - a;
        const float cs = std::cos(angle * kDegToRad);
        const float sn = std::sin(angle * kDegToRad);
        for (auto& p : v) {
            const float rx = p.x * cs - p.y * sn;
            // The lift is added after turning, so it stays vertical.
            const float ry = p.x * sn + p.y * cs + y0;
            p = Engine::Vec2(rx + mid.x, ry + mid.y);
        }
    }
    text.UpdateVertexData();
    return true;
}

}  // namespace Tovu::Core::UI
