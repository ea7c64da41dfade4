#pragma once

#include <optional>
#include <string>

namespace Tovu::Engine {

// Where resource files come from: a folder on disk in the app, memory in tests. Paths are relative, with the
// file's extension ("Configs/FtueConfig.json"), and must pass PathValidator; a path that does not is refused
// like a missing file. Main thread only.
class IResourceProvider {
public:
    virtual ~IResourceProvider() = default;
    // The file's bytes, or nothing when there is no such file.
    virtual std::optional<std::string> Read(const std::string& path) const = 0;
    virtual bool Exists(const std::string& path) const = 0;
};

}  // namespace Tovu::Engine
