/*
 * Accepts or refuses a path by cutting it at the slashes and testing the pieces in turn, stopping
 * at the first bad one. Require turns a refusal into an exception that carries a printable form of
 * the path.
 */
#include "engine/data/PathValidator.h"

#include <string>

#include "engine/base/Exception.h"

namespace Tovu::Engine {

namespace {
bool IsAllowed(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '.' || c == '-';
}
}  // namespace

bool PathValidator::IsValidSegment(std::string_view segment) {
    // The search covers the whole segment, so "a..b" fails like "..", while ".hidden" passes.
    if (segment.empty() || segment.size() > kMaxSegmentLength || segment == "." ||
        segment.find("..") != std::string_view::npos) {
        return false;
    }
    for (char c : segment) {
        if (!IsAllowed(c)) {
            return false;
        }
    }
    return true;
}

bool PathValidator::IsValid(std::string_view path) {
    if (path.empty() || path.size() > kMaxLength) {
        return false;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        // A leading, doubled or trailing slash gives an empty segment, which is refused: for "a/",
        // start becomes 2, the path's size, where substr still returns an empty view.
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsValidSegment(segment)) {
            return false;
        }
        if (slash == std::string_view::npos) {
            return true;
        }
        start = slash + 1;
    }
}

void PathValidator::Require(std::string_view path) {
    if (!IsValid(path)) {
        // Quoted with its length, so control characters in a hostile name cannot pass for something else.
        std::string shown;
        for (char c : path.substr(0, 80)) {
            shown += IsAllowed(c) || c == '/' ? c : '?';
        }
        throw ArgumentException("not a valid resource path: \"" + shown + "\" (" +
                                std::to_string(path.size()) + " characters)");
    }
}

}  // namespace Tovu::Engine
