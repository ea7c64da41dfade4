#pragma once

#include <string>

#include "platform/analytics/TextParameters.h"

namespace Tovu::Platform {

// What the game calls of the hosted AppsFlyer service. Implementations queue and send on their own; no
// call blocks the frame or throws into the caller.
class IAppsFlyerClient {
public:
    virtual ~IAppsFlyerClient() = default;

    virtual void SetCustomerUserId(const std::string& userId) = 0;
    virtual void SendEvent(const std::string& name, const TextParameters& values) = 0;
};

}  // namespace Tovu::Platform
