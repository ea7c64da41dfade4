#pragma once

#include "core/singletons/SingletonComponent.h"

namespace Tovu::Singletons {

// One shared component of type T: the one in the loaded scenes, or else a new object named after T's class
// with a new T on it. The object survives scene loads.
//   class PingManager : public SingletonCreate<PingManager> { ... };
template <class T>
using SingletonCreate = Detail::SingletonComponent<T, Detail::SingletonKind::Create>;

}  // namespace Tovu::Singletons
