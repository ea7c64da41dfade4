#pragma once

#include <string>

#include "engine/base/Exception.h"

// A plain web request that failed; its message is the failure's text.
class WebRequestException : public Tovu::Engine::Exception {
public:
    explicit WebRequestException(std::string errorMessage)
        : Tovu::Engine::Exception(errorMessage), errorMessage_(std::move(errorMessage)) {}
    std::string TypeName() const override { return "WebRequestException"; }
    const std::string& ErrorMessage() const { return errorMessage_; }

private:
    std::string errorMessage_;
};

// The request never got an HTTP reply: DNS, connect, TLS, time-out, or a refused address.
class NetworkWebRequestException : public WebRequestException {
public:
    explicit NetworkWebRequestException(std::string errorMessage)
        : WebRequestException(std::move(errorMessage)) {}
    std::string TypeName() const override { return "NetworkWebRequestException"; }
};

namespace Tovu::Utils {

// The server answered with an HTTP error status.
class HttpWebRequestException : public ::WebRequestException {
public:
    HttpWebRequestException(long long responseCode, std::string errorMessage)
        : ::WebRequestException(std::move(errorMessage)), ResponseCode(responseCode) {}
    std::string TypeName() const override { return "HttpWebRequestException"; }

    long long ResponseCode = 0;
};

}  // namespace Tovu::Utils
