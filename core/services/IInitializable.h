#pragma once

namespace Tovu::Core::ServiceLocator {

// A service that sets itself up once every service is registered. The bootstrapper calls Init; the locator
// never does.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Init() = 0;
};

}  // namespace Tovu::Core::ServiceLocator
