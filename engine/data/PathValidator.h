#pragma once

#include <cstddef>
#include <string_view>

namespace Tovu::Engine {

// The one check for names that become file or cache paths, above all names that come from outside (the
// server, remote configuration, a downloaded pack). A valid path is one or more segments joined by "/", each
// segment 1 to 255 characters of [A-Za-z0-9_.-], not "."; no ".." anywhere, no leading or trailing "/", no
// empty segment, at most 1024 characters in all. Because every valid path has one spelling, it also serves as
// a cache key.
class PathValidator {
public:
    static constexpr std::size_t kMaxLength = 1024;
    static constexpr std::size_t kMaxSegmentLength = 255;

    static bool IsValid(std::string_view path);
    static bool IsValidSegment(std::string_view segment);
    // Throws ArgumentException naming the path when it is not valid.
    static void Require(std::string_view path);
};

}  // namespace Tovu::Engine
