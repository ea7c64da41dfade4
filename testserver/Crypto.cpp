/*
 * Wraps OpenSSL's random generator, SHA-256 and HMAC, and converts raw bytes to hex and base64
 * text. Digests and random data travel as std::string holding raw bytes, zero bytes included, and
 * the Hex variants pass them on to ToHex. Both base64 encoders share Encode and differ in alphabet
 * and padding. No state is kept between calls.
 */
#include "testserver/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace Tovu::TestServer {

std::string Crypto::RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    // A count of 0 skips the generator and gives an empty string. RAND_bytes takes an int, so
    // count has to fit in one.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("random generator failed");
    }
    return out;
}

std::string Crypto::RandomHex(std::size_t byteCount) {
    return ToHex(RandomBytes(byteCount));
}

std::string Crypto::Sha256(std::string_view data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    // The explicit length matters: a digest can contain zero bytes, where a C string would end
    // early.
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string Crypto::Sha256Hex(std::string_view data) {
    return ToHex(Sha256(data));
}

std::string Crypto::HmacSha256(std::string_view key, std::string_view data) {
    // The buffer fits any OpenSSL digest; HMAC reports the real size in length, 32 for SHA-256.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &length) == nullptr) {
        throw std::runtime_error("HMAC failed");
    }
    return std::string(reinterpret_cast<const char*>(digest), length);
}

std::string Crypto::ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // Taking each byte as unsigned keeps the index non-negative: 0xAF gives 10 and then 15, so
    // "af".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

namespace {
const char* kUrlAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
const char* kStdAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns each 3 bytes into 4 characters of 6 bits. The byte "M" (0x4D) alone gives indexes 19 and
// 16, so "TQ", or "TQ==" with padding; the two bytes "Ma" give "TWE" or "TWE=".
std::string Encode(std::string_view bytes, const char* alphabet, bool pad) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    while (i + 2 < bytes.size()) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) |
                     (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        out.push_back(alphabet[(v >> 6) & 63]);
        out.push_back(alphabet[v & 63]);
        i += 3;
    }
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        if (pad) {
            out += "==";
        }
    } else if (rest == 2) {
        unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        out.push_back(alphabet[(v >> 6) & 63]);
        if (pad) {
            out += "=";
        }
    }
    return out;
}
}  // namespace

std::string Crypto::Base64UrlEncode(std::string_view bytes) {
    return Encode(bytes, kUrlAlphabet, false);
}

std::string Crypto::Base64Encode(std::string_view bytes) {
    return Encode(bytes, kStdAlphabet, true);
}

// Collects 6 bits per character and emits a byte whenever 8 are ready. "TQ" gives 12 bits: the
// byte 0x4D, then four zero bits left over. "TR" leaves 0001 and is refused, so each byte string
// has one accepted spelling.
std::optional<std::string> Crypto::Base64UrlDecode(std::string_view text) {
    // One character beyond a whole group carries 6 bits, too few for a byte.
    if (text.size() % 4 == 1) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z') {
            value = c - 'A';
        } else if (c >= 'a' && c <= 'z') {
            value = c - 'a' + 26;
        } else if (c >= '0' && c <= '9') {
            value = c - '0' + 52;
        } else if (c == '-') {
            value = 62;
        } else if (c == '_') {
            value = 63;
        } else {
            return std::nullopt;
        }
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xFF));
        }
    }
    // Leftover bits must be zero padding, or the text is not canonical.
    if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) {
        return std::nullopt;
    }
    return out;
}

bool Crypto::ConstantTimeEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // The length check above comes first because CRYPTO_memcmp reads the same number of bytes from
    // both.
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace Tovu::TestServer
