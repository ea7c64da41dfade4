#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/async/Promise.h"
#include "engine/net/HttpClient.h"
#include "engine/time/Clock.h"

namespace Tovu::Platform {

// HTTP requests of the hosted-service stand-ins, each with a deadline measured on the clock the service is
// given (the game's clock, or a test's fake one), so a time-out never depends on how fast a machine is. The
// request's own timeoutSeconds also goes to the transport as a backstop on real time.
//
// A promise from Send:
// - resolves with the reply, whatever its status, as HttpClient does;
// - rejects with TimeoutException when the deadline has passed at an Update (the request is then cancelled)
//   or the transport gave up on its own time-out; the message names the time-out, never the address;
// - rejects with OperationCanceledException when cancelled, with HttpRequestException for a refused request
//   or another transport failure, and with OperationCanceledException once the owner is destroyed.
// Network failures other than a time-out arrive as replies flagged isNetworkError, as from HttpClient.
// The HttpClient must outlive this object.
class TimedHttp {
public:
    TimedHttp(Engine::HttpClient& http, const Engine::IClock& clock);
    // Cancels the requests still in flight (their promises reject with OperationCanceledException).
    ~TimedHttp();
    TimedHttp(const TimedHttp&) = delete;
    TimedHttp& operator=(const TimedHttp&) = delete;

    // The deadline is request.timeoutSeconds of the clock from now (none when 0 or less).
    Engine::Promise<Engine::HttpResponse> Send(Engine::HttpRequest request);
    // Times out the requests whose deadline has passed. Call once a frame.
    void Update();
    // Cancels every request in flight.
    void CancelAll();
    // Cancels the request behind a promise Send returned; false when it is not one in flight.
    bool Cancel(const Engine::Promise<Engine::HttpResponse>& promise);

    std::size_t pendingCount() const { return state_->entries.size(); }
    const Engine::IClock& clock() const { return clock_; }
    Engine::HttpClient& http() { return http_; }

private:
    struct Entry {
        Engine::Promise<Engine::HttpResponse> transfer;  // HttpClient's promise
        Engine::Promise<Engine::HttpResponse> result;    // the caller's
        double deadline = 0;                             // clock seconds; 0: none
        double timeoutSeconds = 0;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    void Remove(const std::shared_ptr<Entry>& entry);
    // Cancels the transfer and rejects the caller's promise with `failure`.
    void Abort(const std::shared_ptr<Entry>& entry, std::exception_ptr failure);

    Engine::HttpClient& http_;
    const Engine::IClock& clock_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Tovu::Platform
