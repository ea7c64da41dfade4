#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace Tovu::TestServer {

// Asset packs served from one folder under "/bundles/". The manifest ("/bundles/manifest.json", pack name
// -> version) is the folder's own manifest.json when it has one, else made from the files: each file's
// path (without extension) names a pack, the start of its SHA-256 is its version.
class Bundles {
public:
    explicit Bundles(std::string folder) : folder_(std::move(folder)) {}

    // Segments of [A-Za-z0-9_.-], no "." or ".." segment, no leading "/", no empty segment.
    static bool IsSafePath(const std::string& path);

    nlohmann::json Manifest() const;
    // The file's content for a safe relative path inside the folder; nullopt when missing or unsafe.
    std::optional<std::string> Read(const std::string& relativePath) const;
    static std::string ContentType(const std::string& path);

private:
    std::string folder_;
};

}  // namespace Tovu::TestServer
