/*
 * Reads files from one folder and gives each pack a version taken from its bytes. Read first
 * checks the text of the path, then resolves links and checks that the result still lies under the
 * folder; Manifest gets its file contents through Read as well, so both follow the same rules.
 * Nothing is cached, so a changed file shows at the next call. Files that cannot be read come back
 * as nullopt and are left out of a manifest made from the folder.
 */
#include "testserver/Bundles.h"

#include "testserver/Crypto.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace Tovu::TestServer {

namespace fs = std::filesystem;

bool Bundles::IsSafePath(const std::string& path) {
    if (path.empty() || path.size() > 512 || path.front() == '/') {
        return false;
    }
    std::size_t start = 0;
    // The test is <= so that a trailing slash is noticed: for "a/" start becomes 2, equal to the
    // size, and the empty segment is refused. For "a/b" start ends at 4 and the loop stops.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string segment = path.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return false;
        }
        for (char c : segment) {
            bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '.' || c == '-';
            if (!ok) {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

std::optional<std::string> Bundles::Read(const std::string& relativePath) const {
    if (folder_.empty() || !IsSafePath(relativePath)) {
        return std::nullopt;
    }
    std::error_code ec;
    fs::path root = fs::weakly_canonical(fs::path(folder_), ec);
    if (ec) {
        return std::nullopt;
    }
    fs::path file = fs::weakly_canonical(root / relativePath, ec);
    // A symbolic link inside the folder must not lead out of it.
    auto rel = file.lexically_relative(root);
    // The order matters: ec still holds the result of weakly_canonical until is_regular_file
    // reuses it. Both paths are resolved by now, so a plain comparison of their parts is enough,
    // and a link to a place outside yields a path starting with "..".
    if (ec || rel.empty() || *rel.begin() == ".." || !fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

nlohmann::json Bundles::Manifest() const {
    if (auto own = Read("manifest.json")) {
        auto parsed = nlohmann::json::parse(*own, nullptr, false);
        // A manifest.json that does not parse, or is not an object, is passed over and the
        // manifest is made from the files instead.
        if (parsed.is_object()) {
            return parsed;
        }
    }
    nlohmann::json manifest = nlohmann::json::object();
    std::error_code ec;
    if (folder_.empty() || !fs::is_directory(folder_, ec)) {
        return manifest;
    }
    // The error_code forms report folder trouble without throwing; the walk then ends and the
    // entries gathered so far are returned.
    for (auto it = fs::recursive_directory_iterator(folder_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) {
            continue;
        }
        std::string relative = fs::path(it->path()).lexically_relative(folder_).generic_string();
        if (relative == "manifest.json" || !IsSafePath(relative)) {
            continue;
        }
        auto content = Read(relative);
        if (!content) {
            continue;
        }
        std::string name = relative;
        auto slash = name.rfind('/');
        auto dot = name.rfind('.');
        // The dot must belong to the last segment and not start it after a slash: "a/b.png"
        // becomes "a/b", while "a.b/c" and "a/.x" keep their names.
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
            name = name.substr(0, dot);
        }
        manifest[name] = Crypto::Sha256Hex(*content).substr(0, 16);
    }
    return manifest;
}

// Suffixes are compared with case, so "x.PNG" is served as application/octet-stream.
std::string Bundles::ContentType(const std::string& path) {
    auto ends = [&](const char* suffix) {
        std::string s(suffix);
        return path.size() >= s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0;
    };
    if (ends(".json")) {
        return "application/json";
    }
    if (ends(".png")) {
        return "image/png";
    }
    if (ends(".jpg") || ends(".jpeg")) {
        return "image/jpeg";
    }
    if (ends(".txt")) {
        return "text/plain";
    }
    return "application/octet-stream";
}

}  // namespace Tovu::TestServer
