/*
 * Keeps whole files in a map keyed by path. Only adding checks the path, so reading an invalid one
 * simply finds nothing.
 */
#include "engine/data/MemoryResourceProvider.h"

#include "engine/data/PathValidator.h"

namespace Tovu::Engine {

void MemoryResourceProvider::Add(const std::string& path, std::string bytes) {
    PathValidator::Require(path);
    files_[path] = std::move(bytes);
}

std::optional<std::string> MemoryResourceProvider::Read(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace Tovu::Engine
