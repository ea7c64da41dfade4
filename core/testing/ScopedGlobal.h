#pragma once

// Test support: a process-wide value set for the life of a scope. The guard sets the value when it is made
// and hands the restore value to the same setter when it goes, so a failed ASSERT that leaves the test early
// still puts the value back. One guard for every static setter that takes its value:
//
//   Testing::ScopedGlobal scale(&Engine::Time::set_timeScale, 0.f, 1.f);
//   Testing::ScopedGlobal auth(&Services::FirebaseUtils::SetAuth, client, nullptr);
//   Testing::ScopedGlobal locator(&Services::ServiceLocator::set_Current,
//                                 std::make_shared<Services::ServiceLocator>(), nullptr);
//
// The value type is the setter's parameter type; the values convert to it.
#include <type_traits>
#include <utility>

namespace Tovu::Testing {

template <class Param>
class ScopedGlobal {
public:
    using Value = std::remove_cvref_t<Param>;
    using Setter = void (*)(Param);

    ScopedGlobal(Setter set, Value value, Value restore) : set_(set), restore_(std::move(restore)) {
        set_(std::move(value));
    }
    ~ScopedGlobal() { set_(std::move(restore_)); }
    ScopedGlobal(const ScopedGlobal&) = delete;
    ScopedGlobal& operator=(const ScopedGlobal&) = delete;

private:
    Setter set_;
    Value restore_;
};

}  // namespace Tovu::Testing
