#pragma once

#include "engine/Engine.h"
#include "engine/render/IRenderer.h"

namespace Tovu::Engine {

// Draws a frame with `renderer` in every render phase of `engine` while it lives. Both must outlive it.
class RenderPhaseHook {
public:
    RenderPhaseHook(Engine& engine, IRenderer& renderer);
    ~RenderPhaseHook();
    RenderPhaseHook(const RenderPhaseHook&) = delete;
    RenderPhaseHook& operator=(const RenderPhaseHook&) = delete;

private:
    Engine* engine_;
    Engine::HandlerId id_;
};

}  // namespace Tovu::Engine
