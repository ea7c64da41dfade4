#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Exception.h"

namespace Tovu::Services::API {

// A reply with a status outside 200-299 that is neither 400 nor 403.
class ApiException : public Engine::Exception {
public:
    ApiException() = default;
    explicit ApiException(std::string message, std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)) {}
    std::string TypeName() const override { return "ApiException"; }
};

// A reply with status 400; `errorCode` is the body's code: 0 for a body without one, -1 for an empty or
// unreadable body.
class BadRequestException : public Engine::Exception {
public:
    BadRequestException() = default;
    BadRequestException(std::string message, int errorCode, std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)), errorCode(errorCode) {}
    std::string TypeName() const override { return "BadRequestException"; }

    int errorCode = 0;
};

// A reply with status 403 while no forced update is required.
class ForbiddenRequestException : public Engine::Exception {
public:
    ForbiddenRequestException() = default;
    explicit ForbiddenRequestException(std::string message, std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)) {}
    std::string TypeName() const override { return "ForbiddenRequestException"; }
};

// A reply with status 403 while the server requires an update of the application.
class ForceUpdateException : public Engine::Exception {
public:
    ForceUpdateException() = default;
    explicit ForceUpdateException(std::string message, std::exception_ptr inner = nullptr)
        : Exception(std::move(message), std::move(inner)) {}
    std::string TypeName() const override { return "ForceUpdateException"; }
};

// The request ended without an HTTP reply (DNS, refused connection, time-out, reset). `path` is the
// endpoint's path, not the full address.
class ConnectionLostException : public Engine::Exception {
public:
    explicit ConnectionLostException(std::string path) : path(std::move(path)) {}
    ConnectionLostException(std::string message, std::string path)
        : Exception(std::move(message)), path(std::move(path)) {}
    ConnectionLostException(std::string message, std::exception_ptr inner, std::string path)
        : Exception(std::move(message), std::move(inner)), path(std::move(path)) {}
    std::string TypeName() const override { return "ConnectionLostException"; }

    std::string path;
};

}  // namespace Tovu::Services::API
