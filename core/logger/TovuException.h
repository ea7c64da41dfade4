#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Exception.h"

namespace Tovu::Core::Error {

// The framework's general failure, for throws and promise rejections that have no class of their own.
class TovuException : public Engine::Exception {
public:
    explicit TovuException(std::string message, std::exception_ptr innerException = nullptr)
        : Engine::Exception(std::move(message), std::move(innerException)) {}
    std::string TypeName() const override { return "TovuException"; }
};

}  // namespace Tovu::Core::Error
