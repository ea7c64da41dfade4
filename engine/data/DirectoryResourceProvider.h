#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/data/IResourceProvider.h"

namespace Tovu::Engine {

// Resource files under a root folder (the app's resources/). A path that fails PathValidator is refused with
// an error line, so no name can reach outside the root.
class DirectoryResourceProvider final : public IResourceProvider {
public:
    explicit DirectoryResourceProvider(std::filesystem::path root) : root_(std::move(root)) {}

    std::optional<std::string> Read(const std::string& path) const override;
    bool Exists(const std::string& path) const override;
    const std::filesystem::path& root() const { return root_; }

private:
    bool Check(const std::string& path) const;

    std::filesystem::path root_;
};

}  // namespace Tovu::Engine
