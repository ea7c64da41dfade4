#pragma once

#include <cstdint>

namespace Tovu::Engine {

// Draws what the UI and the particle systems show now, as one frame: the canvases bottom to top (sorting
// layer, sorting order, hierarchy) with their clips and canvas-group alphas, and the particles in the place
// of their renderer's sorting layer and order. Backends: NullRenderer (counts, for tests),
// OffscreenRenderer (an RGBA picture in memory, written as PNG) and SdlWindowRenderer (a window).
// RenderPhaseHook plugs one into an engine's render phase. Main thread only.
class IRenderer {
public:
    virtual ~IRenderer() = default;

    // Collects the current UI draw list and particles and draws them.
    virtual void RenderFrame() = 0;
    // Frames drawn so far.
    virtual std::int64_t framesRendered() const = 0;
    // The size of what it draws into, in pixels.
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
};

}  // namespace Tovu::Engine
