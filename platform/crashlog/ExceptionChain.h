#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <vector>

namespace Tovu::Platform {

// One exception of a chain: its class name and message, as a crash report shows them.
struct ExceptionLink {
    std::string type;
    std::string message;
};

// Unrolls a failure into the exception and its inner exceptions, outermost first. Understands the engine's
// exceptions (TypeName, Message, InnerException) and standard ones (dynamic type, what(), nested_exception).
// Texts are returned as they are; callers that store them redact them.
class ExceptionChain {
public:
    static constexpr std::size_t kMaxDepth = 16;

    static std::vector<ExceptionLink> Of(const std::exception_ptr& e);
};

}  // namespace Tovu::Platform
