/*
 * Turns type information into readable names. FullName demangles the compiler's name and passes it
 * through Shorten, and ShortName cuts the namespaces off that result.
 */
#include "core/types/TypeUtils.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tovu::Core {

namespace {

// Readable spellings of the standard types that demangling spells out in full.
void Shorten(std::string& name) {
    static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
        {"std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"},
        {"std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string"},
        {"std::__exception_ptr::exception_ptr", "std::exception_ptr"},
        {"std::__cxx11::", "std::"},
    };
    for (const auto& [from, to] : kAliases) {
        // The search resumes behind the inserted text, so a replacement is never scanned again.
        for (std::size_t at = name.find(from); at != std::string::npos;
             at = name.find(from, at + to.size())) {
            name.replace(at, from.size(), to);
        }
    }
}

}  // namespace

std::string TypeUtils::FullName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it is released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    // A name that cannot be demangled is returned as the compiler gives it.
    std::string name = (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
    Shorten(name);
    return name;
}

std::string TypeUtils::ShortName(const std::type_info& type) {
    const std::string full = FullName(type);
    // The last "::" outside template brackets separates the namespaces from the name.
    int depth = 0;
    // For Tovu::Core::Sample::Box<Tovu::Core::Sample::NoConstants> this moves to 6, 12 and 20 and
    // then stays, as the later colons are at depth 1. Without a separator it stays 0 and the whole
    // name is returned.
    std::size_t start = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        const char c = full[i];
        if (c == '<') {
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') {
            start = i + 2;
            ++i;
        }
    }
    return full.substr(start);
}

}  // namespace Tovu::Core
