#pragma once

#include <string>

namespace Tovu::Platform {

// Nonces for provider sign-in: the raw nonce stays on the device and goes to the sign-in service with the
// provider's ID token; only its SHA-256 goes into the provider's request. Both are secrets for logging
// purposes: neither is ever written to a log line.
class Nonce {
public:
    // 32 bytes from the system's cryptographic generator, Base64-encoded (44 characters).
    static std::string Generate();
    // The SHA-256 of the raw nonce as 64 lower-case hex digits: what the provider's request carries.
    static std::string Sha256(const std::string& rawNonce);
};

}  // namespace Tovu::Platform
