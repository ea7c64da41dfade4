#pragma once

#include <string>

#include "engine/base/Exception.h"
#include "engine/net/HttpResponse.h"

namespace Tovu::Engine {

// A request that ended without a reply the caller can use and without a network failure: it was refused
// before sending (bad scheme, broken header), the reply outgrew the size cap, or the transport failed in
// some other way. Network failures are not thrown: they arrive as replies flagged isNetworkError. The
// message names the failure but not the address, whose query may carry secrets; `response().url` has it.
class HttpRequestException : public Exception {
public:
    explicit HttpRequestException(HttpResponse response)
        : Exception(std::string("HTTP request failed (") + HttpFailureName(response.failure) +
                    "): " + response.error),
          response_(std::move(response)) {}

    std::string TypeName() const override { return "HttpRequestException"; }
    const HttpResponse& response() const { return response_; }
    HttpFailure failure() const { return response_.failure; }

private:
    HttpResponse response_;
};

}  // namespace Tovu::Engine
