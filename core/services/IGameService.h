#pragma once

// Note for code inside namespace Tovu::Core: the name ServiceLocator there means this namespace, not the
// locator class. Reach the locator as Tovu::Services::ServiceLocator.
namespace Tovu::Core::ServiceLocator {

// Marker of every service the locator holds. Polymorphic so the locator can check a stored service's type.
class IGameService {
public:
    virtual ~IGameService() = default;
};

}  // namespace Tovu::Core::ServiceLocator
