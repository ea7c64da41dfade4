#include "platform/crashlog/SecretRedactor.h"

#include <cstddef>

namespace Tovu::Platform {

namespace {

bool IsAsciiAlnum(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Characters of an HTTP bearer credential (token68), without the trailing '=' padding.
bool IsTokenChar(char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/';
}

bool IsBase64Url(char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '_';
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

constexpr std::string_view kBearer = "bearer";

// Length of "Bearer <token>" starting at i, or 0. The word is matched without regard to case, as the
// authorization scheme is.
std::size_t BearerAt(std::string_view text, std::size_t i) {
    if (text.size() - i < kBearer.size()) {
        return 0;
    }
    for (std::size_t k = 0; k < kBearer.size(); ++k) {
        if (Lower(text[i + k]) != kBearer[k]) {
            return 0;
        }
    }
    std::size_t j = i + kBearer.size();
    while (j < text.size() && (text[j] == ' ' || text[j] == '\t')) {
        ++j;
    }
    if (j == i + kBearer.size()) {
        return 0;
    }
    std::size_t end = j;
    while (end < text.size() && IsTokenChar(text[end])) {
        ++end;
    }
    if (end == j) {
        return 0;
    }
    while (end < text.size() && text[end] == '=') {
        ++end;
    }
    return end - i;
}

std::size_t RunOfBase64Url(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && IsBase64Url(text[end])) {
        ++end;
    }
    return end - from;
}

// Length of a JWT (or a longer dotted token such as an encrypted JWT) starting at i, or 0.
std::size_t JwtAt(std::string_view text, std::size_t i) {
    if (text.substr(i, 3) != "eyJ") {
        return 0;
    }
    std::size_t j = i + RunOfBase64Url(text, i);
    if (j >= text.size() || text[j] != '.') {
        return 0;
    }
    ++j;
    const std::size_t payload = RunOfBase64Url(text, j);
    if (payload == 0) {
        return 0;
    }
    j += payload;
    if (j >= text.size() || text[j] != '.') {
        return 0;
    }
    ++j;
    j += RunOfBase64Url(text, j);  // the signature; empty for an unsigned token
    while (j + 1 < text.size() && text[j] == '.' && IsBase64Url(text[j + 1])) {
        ++j;
        j += RunOfBase64Url(text, j);
    }
    return j - i;
}

}  // namespace

std::string SecretRedactor::Redact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (const std::size_t n = BearerAt(text, i); n > 0) {
            out.append(text.substr(i, kBearer.size()));
            out += ' ';
            out.append(kMask);
            i += n;
            continue;
        }
        if (const std::size_t n = JwtAt(text, i); n > 0) {
            out.append(kMask);
            i += n;
            continue;
        }
        out += text[i];
        ++i;
    }
    return out;
}

bool SecretRedactor::ContainsSecret(std::string_view text) {
    return Redact(text) != text;
}

}  // namespace Tovu::Platform
