#pragma once

#include <cstdint>
#include <exception>

namespace Tovu::Error {

// The payload of the shared error channel: the failure and how the error handling should follow it up.
struct ErrorEventArgs {
    enum class ErrorHandle : std::int32_t {
        None = 0,
        Restart = 1,
        Refresh = 2,
    };

    std::exception_ptr exception;
    ErrorHandle errorHandle = ErrorHandle::None;

    ErrorEventArgs(std::exception_ptr e, ErrorHandle handle) : exception(std::move(e)), errorHandle(handle) {}
};

}  // namespace Tovu::Error
