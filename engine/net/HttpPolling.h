#pragma once

#include "engine/Engine.h"
#include "engine/net/HttpClient.h"

namespace Tovu::Engine {

// Polls `client` once a frame (without waiting) in the engine's phase for HTTP and hosted-service
// completions, so replies settle their promises on the main thread at a fixed point of the frame. The client
// must outlive the registration: when it goes before the engine, remove the returned handler first
// (Engine::RemovePhaseHandler).
inline Engine::HandlerId InstallHttpPolling(Engine& engine, HttpClient& client) {
    return engine.AddFramePoller("HttpClient", [&client] { client.Poll(0); });
}

}  // namespace Tovu::Engine
