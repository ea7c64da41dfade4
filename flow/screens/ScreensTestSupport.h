#pragma once

// Test support for the screen shell (included only by *_test.cpp files): a sound service that records what
// it was asked to play, and the game's canvas root (CanvasRootBuilder) with that sound service.

#include <memory>
#include <string>
#include <vector>

#include "flow/screens/CanvasRootBuilder.h"
#include "slot/interfaces/RecordingSoundService.h"

namespace Tovu::Managers::Testing {

using RecordingSoundService = Audio::Testing::RecordingSoundService;

// The game's canvas root, with the sound service given.
inline CanvasRoot MakeCanvasRoot(Engine::Transform* parent, std::shared_ptr<Audio::ISoundService> sound) {
    CanvasRoot root = BuildCanvasRoot(parent);
    root.transition->soundService = std::move(sound);
    return root;
}

}  // namespace Tovu::Managers::Testing
