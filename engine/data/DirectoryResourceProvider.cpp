#include "engine/data/DirectoryResourceProvider.h"

#include <fstream>
#include <string>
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
    // One read of the whole file: a start reads every picture and data asset it loads, and a character at a
    // time through stream iterators was a visible share of it.
    std::ifstream in(root_ / path, std::ios::binary | std::ios::ate);
    if (!in) {
        return std::nullopt;
    }
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0 || !in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));  // a file cut short meanwhile gives what it had
    return bytes;
}

}  // namespace Tovu::Engine
