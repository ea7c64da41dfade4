#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tovu::TestServer {

// Small wrappers over OpenSSL for the sign-in service: random secrets, SHA-256, HMAC-SHA256 and the
// base64url form that JWTs use.
class Crypto {
public:
    // Bytes from the operating system's cryptographic generator; throws when it fails.
    static std::string RandomBytes(std::size_t count);
    // 2 * byteCount lower-case hex characters of random bytes.
    static std::string RandomHex(std::size_t byteCount);
    static std::string Sha256(std::string_view data);
    static std::string Sha256Hex(std::string_view data);
    static std::string HmacSha256(std::string_view key, std::string_view data);
    static std::string ToHex(std::string_view bytes);
    static std::string Base64UrlEncode(std::string_view bytes);
    // Accepts the unpadded URL alphabet only; nullopt for anything else.
    static std::optional<std::string> Base64UrlDecode(std::string_view text);
    static std::string Base64Encode(std::string_view bytes);
    // Compares in time that depends only on the lengths.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace Tovu::TestServer
