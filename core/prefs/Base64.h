#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tovu::Core::Data {

// Standard base64 (alphabet A-Z a-z 0-9 + /, "=" padding, no line breaks), as the stored arrays use it.
class Base64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Nothing for text that is not base64: a length that is not a multiple of 4, a character outside the
    // alphabet, or padding anywhere but at the end. The empty text decodes to no bytes.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace Tovu::Core::Data
