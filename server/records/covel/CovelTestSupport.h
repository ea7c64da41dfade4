#pragma once

// Shared pieces of the covel records' tests (included only by *_test.cpp files).

#include "engine/data/Iso8601.h"

namespace Tovu::Covel::Testing {

// The instant of an ISO 8601 text the test knows to be valid.
inline Engine::UtcTime At(const char* text) {
    return *Engine::Iso8601::Parse(text);
}

}  // namespace Tovu::Covel::Testing
