#pragma once

#include <string>

#include "engine/base/Exception.h"

namespace Tovu::Services {

// The player closed the Facebook login dialog. Callers treat it as a quiet cancel, not as an error.
class FacebookLoginCancelledException : public Engine::Exception {
public:
    FacebookLoginCancelledException() = default;
    std::string TypeName() const override { return "FacebookLoginCancelledException"; }
};

}  // namespace Tovu::Services
