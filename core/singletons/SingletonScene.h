#pragma once

#include "core/singletons/SingletonComponent.h"

namespace Tovu::Singletons {

// One shared component of type T that must already be in a loaded scene (null, with an error, when it is
// not). It goes with its scene.
//   class PingManager : public SingletonScene<PingManager> { ... };
template <class T>
using SingletonScene = Detail::SingletonComponent<T, Detail::SingletonKind::Scene>;

}  // namespace Tovu::Singletons
