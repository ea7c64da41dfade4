#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/data/IResourceProvider.h"

namespace Tovu::Engine {

// Resource files held in memory, for tests. Paths follow the same rule as on disk.
class MemoryResourceProvider final : public IResourceProvider {
public:
    // Adds or replaces a file; throws ArgumentException for a path that fails PathValidator.
    void Add(const std::string& path, std::string bytes);
    void Remove(const std::string& path) { files_.erase(path); }
    void Clear() { files_.clear(); }

    std::optional<std::string> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override { return files_.count(path) > 0; }

private:
    std::map<std::string, std::string> files_;
};

}  // namespace Tovu::Engine
