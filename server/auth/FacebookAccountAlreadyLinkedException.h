#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Exception.h"

namespace Tovu::Social {

// A Facebook link refused because the Facebook account already belongs to another player. The sign-in
// service has then signed the device in as that other player; callers recognise the failure by its type.
class FacebookAccountAlreadyLinkedException : public Engine::Exception {
public:
    FacebookAccountAlreadyLinkedException() = default;
    explicit FacebookAccountAlreadyLinkedException(std::string message, std::exception_ptr inner = nullptr)
        : Engine::Exception(std::move(message), std::move(inner)) {}
    std::string TypeName() const override { return "FacebookAccountAlreadyLinkedException"; }
};

}  // namespace Tovu::Social
