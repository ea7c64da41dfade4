#include "engine/data/DirectoryResourceProvider.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/data/PathValidator.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {

bool DirectoryResourceProvider::Check(const std::string& path) const {
    if (PathValidator::IsValid(path)) {
        return true;
    }
    Console::Error("Resources: refused the path \"" + path + "\": not a valid resource path");
    return false;
}

bool DirectoryResourceProvider::Exists(const std::string& path) const {
    if (!Check(path)) {
        return false;
    }
    std::error_code ec;
    return std::filesystem::is_regular_file(root_ / path, ec);
}

std::optional<std::string> DirectoryResourceProvider::Read(const std::string& path) const {
    if (!Exists(path)) {
        return std::nullopt;
    }
    std::ifstream in(root_ / path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace Tovu::Engine
