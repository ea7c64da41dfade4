#pragma once

#include <optional>

#include "engine/Engine.h"

namespace Tovu::App {

// Steps the engine's frames on its clock, paced to about 60 a second by sleeping between them, until the
// engine has quit. Asks the application to quit once `exitAfterSeconds` of game time have passed, or when
// the process gets SIGINT or SIGTERM.
class FrameLoop {
public:
    static constexpr double kFramesPerSecond = 60;

    static void Run(Engine::Engine& engine, std::optional<double> exitAfterSeconds);
};

}  // namespace Tovu::App
