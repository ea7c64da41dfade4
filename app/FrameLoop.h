#pragma once

#include <chrono>
#include <optional>

#include "engine/Engine.h"
#include "engine/net/IHttpTransport.h"

namespace Tovu::App {

// Steps the engine's frames until the engine has quit. Run asks the application to quit once
// `exitAfterSeconds` of game time have passed, or when the process gets SIGINT or SIGTERM.
//
// Paced (the default), a frame starts every 1/60 s of real time and covers the real time since the one
// before. Between frames the loop waits for the next frame's deadline: on the network's sockets while
// requests are in flight, carrying them on (connecting, sending, reading) until a reply is ready, then
// asleep, so an idle game takes next to no CPU. A reply that is in by the deadline is handed out in the next
// frame's services phase.
//
// Unpaced (soaks and measurements), frames of 1/60 s of game time follow each other without sleeping;
// between two frames the loop waits only while a request is on the network, until a reply is ready or one
// frame's time (1/60 s) from the start of the frame has passed, as the paced loop would have waited.
//
// Nothing settles a promise between frames: a reply is handed out in the services phase of a frame, on the
// main thread, in the order the transport reports it.
class FrameLoop {
public:
    static constexpr double kFramesPerSecond = 60;

    struct Options {
        std::optional<double> exitAfterSeconds;
        bool unpaced = false;
        // The transport whose sockets the loop waits on between frames (the game's one HTTP transport,
        // under any wrapper); null: the loop sleeps. Must outlive the loop.
        Engine::IHttpTransport* network = nullptr;
    };

    FrameLoop(Engine::Engine& engine, Options options);

    // One frame, then the wait until the next one is due.
    void Step();
    // Steps until the engine has quit, answering the stop signals and the exit time.
    void Run();
    static void Run(Engine::Engine& engine, Options options) { FrameLoop(engine, options).Run(); }

    const Options& options() const { return options_; }

private:
    using Clock = std::chrono::steady_clock;
    // Waits on the network while requests are in flight, until a reply is ready or `deadline`.
    void WaitForNetwork(Clock::time_point deadline);

    Engine::Engine& engine_;
    Options options_;
    Clock::duration frame_;
    Clock::time_point next_;
};

}  // namespace Tovu::App
