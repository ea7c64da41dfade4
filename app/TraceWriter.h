#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/events/ErrorEventArgs.h"
#include "engine/Engine.h"
#include "engine/base/Event.h"
#include "engine/net/IHttpTransport.h"

namespace Tovu::Slot {
class SlotController;
}

namespace Tovu::App {

// Writes one JSON line per event worth checking from outside the game, each with the game time "t" and the
// frame number: {"event": "scene_loaded", "scene", "mode"}, "scene_unloaded", {"event": "screen", "from",
// "to"}, {"event": "request", "method", "path"}, {"event": "response", "path", "status"[, "failure"]},
// {"event": "progress", "value"} (the loading bar, when it changes), {"event": "popup_opened" /
// "popup_closed", "popup"}, {"event": "error", "type", "hint"}, {"event": "spin", "result"}. Only paths go
// out: no query, header or body of a request, and no exception text, so nothing secret lands in the file.
// Each line is flushed as written.
class TraceWriter {
public:
    // Throws std::runtime_error when the file cannot be written.
    explicit TraceWriter(const std::filesystem::path& path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void Write(nlohmann::json line);

    // Scene loads and unloads, and the per-frame watch of the screen state, loading progress and popups.
    void Attach(Engine::Engine& engine);
    void Detach();

    // A transport that traces every request through `inner`.
    std::unique_ptr<Engine::IHttpTransport> Wrap(std::unique_ptr<Engine::IHttpTransport> inner);

    void WriteError(const Error::ErrorEventArgs& args);
    // {"event": "spin", "result"} each time a spin of this slot has stopped on a reply (the result type it
    // played) or failed ("error"). One slot at a time: watching another one drops the earlier.
    void WatchSlot(Slot::SlotController& slot);

    // The path of an address, without scheme, host, query or fragment ("/login/guest").
    static std::string PathOf(const std::string& url);

private:
    void WatchFrame();

    std::FILE* file_ = nullptr;
    Engine::Engine* engine_ = nullptr;
    std::vector<Engine::Engine::HandlerId> handlers_;
    Engine::DelegateKey loadedKey_;
    Engine::DelegateKey unloadedKey_;
    Engine::DelegateKey screenKey_;
    Engine::Subscription slotSubscription_;
    int lastProgress_ = -1;
    std::vector<std::string> lastPopups_;
};

}  // namespace Tovu::App
