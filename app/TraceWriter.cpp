/*
 * Turns events of a running game into lines of a trace file. Attach hooks the scene and screen
 * events and an end-of-frame check, Wrap puts a recording layer around an HTTP transport, and
 * WatchSlot follows the spins of one slot; they all end in Write, which stamps and flushes the
 * line. Progress and popups are polled and compared with what the last frame saw, the rest arrives
 * through callbacks. The callbacks hold a plain pointer or reference to the writer, so it must
 * outlive the transports it wrapped. WatchSlot has to follow Attach, because Attach begins with
 * Detach and that drops the slot subscription.
 */
#include "app/TraceWriter.h"

#include "slot/controller/SlotController.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>

#include "core/popups/BasePromisePopup.h"
#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "engine/base/Exception.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "server/models/UserModel.h"
#include "server/shared/SharedAssets.h"

namespace Tovu::App {

namespace {

// Passes every request on and writes a line when it starts and when its outcome comes back.
class TracingTransport final : public Engine::IHttpTransport {
public:
    TracingTransport(TraceWriter& trace, std::unique_ptr<Engine::IHttpTransport> inner)
        : trace_(trace), inner_(std::move(inner)) {}

    // The path is taken out before the request is moved on, and the line is written before the
    // inner transport starts, so "request" precedes "response" even if the inner one completes at
    // once.
    Engine::HttpRequestId Start(Engine::HttpRequest request, Completion completion) override {
        std::string path = TraceWriter::PathOf(request.url);
        trace_.Write(
            {{"event", "request"}, {"method", Engine::HttpMethodName(request.method)}, {"path", path}});
        // The callback keeps its own copy of the path, since the request is gone by then, and uses
        // this wrapper, which therefore has to live until the completion has run.
        return inner_->Start(std::move(request), [this, path, completion = std::move(completion)](
                                                     Engine::HttpResponse response) {
            nlohmann::json line{{"event", "response"}, {"path", path}, {"status", response.status}};
            if (response.failure != Engine::HttpFailure::None) {
                line["failure"] = Engine::HttpFailureName(response.failure);
            }
            // Written before the caller's completion, so that whatever the completion sets off
            // appears after the response in the trace. The response is moved away in the next step
            // and could not be read afterwards.
            trace_.Write(std::move(line));
            completion(std::move(response));
        });
    }
    // Cancelling writes no line of its own; the trace shows an outcome only when the inner
    // transport calls the completion.
    bool Cancel(Engine::HttpRequestId id) override { return inner_->Cancel(id); }
    void Poll(int waitMs) override { inner_->Poll(waitMs); }
    bool Wait(int timeoutMs) override { return inner_->Wait(timeoutMs); }
    std::size_t pendingCount() const override { return inner_->pendingCount(); }

private:
    // Not owned: the writer has to outlive this transport.
    TraceWriter& trace_;
    std::unique_ptr<Engine::IHttpTransport> inner_;
};

// Every hint other than the two named here, including one added to the enum later, is traced as
// "None".
const char* HintName(Error::ErrorEventArgs::ErrorHandle hint) {
    switch (hint) {
        case Error::ErrorEventArgs::ErrorHandle::Restart:
            return "Restart";
        case Error::ErrorEventArgs::ErrorHandle::Refresh:
            return "Refresh";
        default:
            return "None";
    }
}

}  // namespace

TraceWriter::TraceWriter(const std::filesystem::path& path) {
    // Mode "w" empties an existing file, so a trace holds one writer's run only.
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        throw std::runtime_error("cannot write the trace file " + path.string());
    }
}

TraceWriter::~TraceWriter() {
    // The callbacks go before the file closes, since they write to it. If still attached, this
    // reaches into the engine, which must therefore be alive here.
    Detach();
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

void TraceWriter::Write(nlohmann::json line) {
    // Cut, not rounded, to whole milliseconds: 12.34567 s becomes 12345 and is written as 12.345.
    // A "t" or "frame" already in the line is overwritten.
    line["t"] = static_cast<double>(static_cast<long long>(Engine::Time::time() * 1000.0)) / 1000.0;
    line["frame"] = Engine::Time::frameCount();
    // The CPU the whole process (the local server inside it included) has used so far, in ms: the start-up
    // and soak figures are read from it.
    timespec cpu{};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu) == 0) {
        // Counted in tenths of a millisecond and then divided: 2 s and 345678901 ns give 20000 +
        // 3456 = 23456, written as 2345.6. If the clock cannot be read, the line has no "cpuMs".
        line["cpuMs"] = static_cast<double>(cpu.tv_sec * 10000 + cpu.tv_nsec / 100000) / 10.0;
    }
    const std::string text = line.dump() + "\n";
    std::fputs(text.c_str(), file_);
    std::fflush(file_);
}

std::string TraceWriter::PathOf(const std::string& url) {
    std::size_t start = 0;
    const std::size_t scheme = url.find("://");
    if (scheme != std::string::npos) {
        start = url.find('/', scheme + 3);
        if (start == std::string::npos) {
            return "/";
        }
    }
    const std::size_t end = url.find_first_of("?#", start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::unique_ptr<Engine::IHttpTransport> TraceWriter::Wrap(std::unique_ptr<Engine::IHttpTransport> inner) {
    return std::make_unique<TracingTransport>(*this, std::move(inner));
}

void TraceWriter::WriteError(const Error::ErrorEventArgs& args) {
    std::string type = "unknown";
    if (args.exception) {
        try {
            // Rethrowing is the way to learn the type behind an exception_ptr. An engine exception
            // gives its own type name, other standard ones share "std::exception", and anything
            // else, like an empty pointer, stays "unknown".
            std::rethrow_exception(args.exception);
        } catch (const Engine::Exception& e) {
            type = e.TypeName();
        } catch (const std::exception&) {
            type = "std::exception";
        } catch (...) {
        }
    }
    Write({{"event", "error"}, {"type", type}, {"hint", HintName(args.errorHandle)}});
}

void TraceWriter::Attach(Engine::Engine& engine) {
    // Attaching again, even to the same engine, first removes the earlier handlers; otherwise each
    // event would be written twice.
    Detach();
    engine_ = &engine;
    loadedKey_ = engine.scenes().sceneLoaded().Add([this](Engine::Scene& scene, Engine::LoadSceneMode mode) {
        Write({{"event", "scene_loaded"},
               {"scene", scene.name()},
               {"mode", mode == Engine::LoadSceneMode::Single ? "single" : "additive"}});
    });
    unloadedKey_ = engine.scenes().sceneUnloaded().Add([this](Engine::Scene& scene) {
        Write({{"event", "scene_unloaded"}, {"scene", scene.name()}});
    });
    screenKey_ = Services::SharedAssets::ScreenState()->ScreenChangedEvent.Add(
        [this](const std::string& from, const std::string& to) {
            Write({{"event", "screen"}, {"from", from}, {"to", to}});
        });
    handlers_.push_back(engine.AddPhaseHandler(Engine::Phase::EndOfFrame, "Trace", [this] { WatchFrame(); }));
}

void TraceWriter::Detach() {
    // Reset ahead of the engine check, because a slot can be watched without Attach having been
    // called.
    slotSubscription_.Reset();
    if (engine_ == nullptr) {
        return;
    }
    engine_->scenes().sceneLoaded().Remove(loadedKey_);
    engine_->scenes().sceneUnloaded().Remove(unloadedKey_);
    Services::SharedAssets::ScreenState()->ScreenChangedEvent.Remove(screenKey_);
    for (auto id : handlers_) {
        engine_->RemovePhaseHandler(id);
    }
    handlers_.clear();
    // Marks the writer as detached, so a second Detach returns early. The last progress and popups
    // are kept, so attaching again reports only what differs from them.
    engine_ = nullptr;
}

namespace {

// The resident set size of this process in KiB, from /proc; 0 where it cannot be read.
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) {
        return 0;
    }
    // The file counts in pages: with pages of 4096 bytes, 25000 resident pages are 25000 * 4 =
    // 100000 KiB.
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

void TraceWriter::WatchSlot(Slot::SlotController& slot) {
    slotSubscription_ = slot.SpinSettled.Subscribe([this](const std::string& result) {
        // The counters after the spin and the process's resident size, so a soak can compare the client with
        // the server's record and watch the memory.
        const auto user = Services::SharedAssets::User();
        Write({{"event", "spin"},
               {"result", result},
               {"gold", user->gold->value},
               {"spinBalance", user->spinConfig->value.balance},
               {"shields", user->shieldModel->value.amount},
               {"rssKb", ResidentKb()}});
    });
}

void TraceWriter::WatchFrame() {
    const int progress = Services::SharedAssets::Int(Services::SharedAssets::LoadingProgress)->value;
    // The last value starts at -1, so the first frame already writes a line for a progress of 0.
    if (progress != lastProgress_) {
        lastProgress_ = progress;
        Write({{"event", "progress"}, {"value", progress}});
    }
    // Without a popup service the list stays empty, and popups seen in the last frame are then
    // reported as closed.
    std::vector<std::string> open;
    if (auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>()) {
        for (const auto* popup : popups->OpenPopups()) {
            if (popup != nullptr && popup->gameObject() != nullptr) {
                open.push_back(popup->gameObject()->name());
            }
        }
    }
    // Popups are told apart by name alone: while one of two with the same name stays open, closing
    // the other writes nothing. One that opens and closes between two checks leaves no line
    // either. Closings are written before openings, so replacing A with B reads as A closed, B
    // opened.
    for (const auto& name : lastPopups_) {
        if (std::find(open.begin(), open.end(), name) == open.end()) {
            Write({{"event", "popup_closed"}, {"popup", name}});
        }
    }
    for (const auto& name : open) {
        if (std::find(lastPopups_.begin(), lastPopups_.end(), name) == lastPopups_.end()) {
            Write({{"event", "popup_opened"}, {"popup", name}});
        }
    }
    lastPopups_ = std::move(open);
}

}  // namespace Tovu::App
