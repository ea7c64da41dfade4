/*
 * Hashes a byte range in one OpenSSL call and spells the digest as hex, throwing if the call
 * fails.
 */
#include "engine/net/Sha256.h"

#include <openssl/evp.h>

#include "engine/base/Exception.h"

namespace Tovu::Engine {

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw InvalidOperationException("SHA-256 is not available");
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so byte 0xaf gives index 10, then 15: "af".
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0f]);
    }
    return hex;
}

}  // namespace Tovu::Engine
