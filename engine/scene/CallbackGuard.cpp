/*
 * Turns a type's mangled name into a short class name, or returns the mangled name if demangling
 * fails.
 */
#include "engine/scene/CallbackGuard.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tovu::Engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop template arguments before looking for the last namespace separator.
    auto angle = name.find('<');
    // For "A::B<C::D>" the search sees only "A::B", giving "B<C::D>".
    std::string head = angle == std::string::npos ? name : name.substr(0, angle);
    auto sep = head.rfind("::");
    if (sep != std::string::npos) {
        name.erase(0, sep + 2);
    }
    return name;
}

}  // namespace Tovu::Engine
