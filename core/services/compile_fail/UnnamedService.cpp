// Must not compile: the service type has no name, so the locator cannot file it.
#include <memory>

#include "core/services/ServiceLocator.h"

namespace Game {
class IUnnamed : public Tovu::Core::ServiceLocator::IGameService {};
}  // namespace Game

void Use(Tovu::Services::ServiceLocator& locator) {
    locator.Register<Game::IUnnamed>(nullptr);
}
