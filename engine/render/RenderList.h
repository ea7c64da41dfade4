#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Math.h"
#include "engine/ui/UiDrawItem.h"

namespace Tovu::Engine {

class ParticleSystem;

// One particle as drawn: a disc of `size` pixels across around `center` (target pixels, lower-left origin).
struct ParticleSprite {
    Vec2 center;
    float size = 0;
    Color color;
};

// The live particles of one system, drawn together at the place of its renderer's sorting layer and order.
struct ParticleBatch {
    const ParticleSystem* source = nullptr;  // identity only; may die after the frame
    int sortingLayerValue = 0;
    int sortingOrder = 0;
    std::vector<ParticleSprite> particles;
};

// Everything one frame draws, bottom to top: the UI draw items and the particle batches, interleaved by
// sorting layer and order. Particles with the same layer and order as a canvas draw above that canvas.
struct RenderList {
    struct Step {
        enum class Kind { Ui, Particles };
        Kind kind = Kind::Ui;
        std::size_t index = 0;  // into items or particles
    };

    struct Options {
        // Target pixels per canvas (and world) unit.
        Vec2 pixelsPerUnit{1, 1};
        // Texts as one glyph item per character (exactly where the layout put each one); off gives text runs.
        bool textAsGlyphs = true;
    };

    std::vector<UiDrawItem> items;
    std::vector<ParticleBatch> particles;
    std::vector<Step> steps;

    // The running engine's UI and particle systems now; empty when no engine runs.
    static RenderList Collect(const Options& options);
    // Puts `items` (already in canvas order) and `particles` (any order) into one drawing order.
    static RenderList Merge(std::vector<UiDrawItem> items, std::vector<ParticleBatch> particles);
};

}  // namespace Tovu::Engine
