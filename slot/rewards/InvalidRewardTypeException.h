#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Exception.h"

namespace Tovu::Rewards {

// A reward of a type the code at hand does not know how to grant or show.
class InvalidRewardTypeException : public Engine::Exception {
public:
    InvalidRewardTypeException() = default;
    explicit InvalidRewardTypeException(std::string message) : Engine::Exception(std::move(message)) {}
    InvalidRewardTypeException(std::string message, std::exception_ptr innerException)
        : Engine::Exception(std::move(message), std::move(innerException)) {}
    std::string TypeName() const override { return "InvalidRewardTypeException"; }
};

}  // namespace Tovu::Rewards
