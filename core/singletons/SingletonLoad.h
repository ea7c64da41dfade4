#pragma once

#include "core/singletons/SingletonComponent.h"

namespace Tovu::Singletons {

// One shared component of type T: the one in the loaded scenes, or else a copy of the template at
// "Singletons/" + T's class name (null, with an error, when there is no such template). The object survives
// scene loads.
//   class PingManager : public SingletonLoad<PingManager> { ... };
template <class T>
using SingletonLoad = Detail::SingletonComponent<T, Detail::SingletonKind::Load>;

}  // namespace Tovu::Singletons
