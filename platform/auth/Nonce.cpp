/*
 * Draws raw nonces from OpenSSL's random generator and hashes them for the provider's request.
 */
#include "platform/auth/Nonce.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "engine/base/Exception.h"
#include "engine/net/Sha256.h"

namespace Tovu::Platform {

std::string Nonce::Generate() {
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw Engine::InvalidOperationException("the system's random generator failed");
    }
    // Base64 writes 4 characters per started group of 3 bytes: 4 * ((32 + 2) / 3) = 44, plus one
    // for the terminating NUL, which the returned length leaves out.
    unsigned char encoded[4 * ((sizeof bytes + 2) / 3) + 1];
    int length = EVP_EncodeBlock(encoded, bytes, sizeof bytes);
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(length));
}

std::string Nonce::Sha256(const std::string& rawNonce) {
    return Engine::Sha256Hex(rawNonce);
}

}  // namespace Tovu::Platform
