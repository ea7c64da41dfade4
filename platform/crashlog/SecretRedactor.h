#pragma once

#include <string>
#include <string_view>

namespace Tovu::Platform {

// Masks text shaped like a credential before it is written anywhere that outlives the process:
//   "Bearer <token>" (any letter case)  -> "Bearer [redacted]"
//   a JWT: base64url segments joined by dots, at least three, the first starting with "eyJ" (the encoded
//   start of a JSON header), the last allowed to be empty as in unsigned tokens -> "[redacted]"
// Everything else, dotted version numbers and names included, is left as it is. Redacting redacted text
// changes nothing.
class SecretRedactor {
public:
    static constexpr std::string_view kMask = "[redacted]";

    static std::string Redact(std::string_view text);
    // True when Redact would change the text.
    static bool ContainsSecret(std::string_view text);
};

}  // namespace Tovu::Platform
