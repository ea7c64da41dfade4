#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Tovu::Engine {

// Code point helpers for the UI's UTF-8 strings. A malformed byte decodes as U+FFFD, one per byte.
class Utf8 {
public:
    static std::vector<char32_t> Decode(std::string_view text);
    static void Append(std::string& out, char32_t codepoint);
    static std::string Encode(const std::vector<char32_t>& codepoints);
    static std::size_t CountCodepoints(std::string_view text);
    // The first `count` code points.
    static std::string Truncate(std::string_view text, std::size_t count);
    // Without its last code point (empty stays empty).
    static std::string DropLast(std::string_view text);
};

}  // namespace Tovu::Engine
