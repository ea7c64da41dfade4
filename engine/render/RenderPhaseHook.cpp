/*
 * Registers a render phase handler that draws a frame, and removes it by its id when the hook is
 * destroyed.
 */
#include "engine/render/RenderPhaseHook.h"

namespace Tovu::Engine {

RenderPhaseHook::RenderPhaseHook(Engine& engine, IRenderer& renderer)
    : engine_(&engine), id_(engine.AddPhaseHandler(Phase::Render, "Renderer.RenderFrame", [&renderer] {
          renderer.RenderFrame();
      })) {}

RenderPhaseHook::~RenderPhaseHook() {
    engine_->RemovePhaseHandler(id_);
}

}  // namespace Tovu::Engine
