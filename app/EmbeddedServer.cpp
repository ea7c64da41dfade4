/*
 * Prepares a folder and a signing key, then starts the game server inside this process and stops
 * it when the object goes. Setup runs in one direction: folder, key, options, start, and a failure
 * on the way is thrown, so an object that exists has a started server. The key is read back from
 * its file on later starts and replaced only when the file does not hold a usable one.
 */
#include "app/EmbeddedServer.h"

#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace Tovu::App {

namespace {

bool IsHexKey(const std::string& text) {
    // Accepts 32 or more lowercase hex digits, the form written below. Uppercase digits are
    // refused, and so is an empty or cut-off line, which leads to a new key.
    if (text.size() < 32) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string EmbeddedServer::LoadOrCreateSecret(const std::filesystem::path& file) {
    {
        std::ifstream in(file);
        if (in) {
            std::string text;
            std::getline(in, text);
            if (IsHexKey(text)) {
                return text;
            }
        }
    }
    unsigned char bytes[32];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        throw std::runtime_error("cannot make a signing key for the local server");
    }
    std::string hex;
    // Two digits and the terminator: byte 10 becomes "0a". The %02x keeps the leading zero, so 32
    // bytes always give 64 characters.
    char pair[3];
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", b);
        hex += pair;
    }
    // Owner-only from the start: whoever reads the key can sign in as any player of this world.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The mode passed to open counts only when the file is created. For a file that was already
    // there, the fchmod below sets owner-only access before the key goes in.
    if (fd < 0) {
        throw std::runtime_error("cannot write the local server's key " + file.string());
    }
    ::fchmod(fd, 0600);
    const std::string line = hex + "\n";
    // A short write counts as a failure, so the caller never gets a key that would be missing on
    // the next start.
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    if (!written) {
        throw std::runtime_error("cannot write the local server's key " + file.string());
    }
    return hex;
}

EmbeddedServer::EmbeddedServer(const std::filesystem::path& folder, const std::filesystem::path& bundlesDir,
                               const std::filesystem::path& configPath) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        throw std::runtime_error("cannot create the local server's folder " + folder.string() + ": " +
                                 ec.message());
    }
    TestServer::Server::Options options;
    // Port 0 asks the system for a free port, so the address has to be read from BaseUrl.
    options.port = 0;
    options.dbPath = (folder / "world.db").string();
    options.secret = LoadOrCreateSecret(folder / "secret");
    std::filesystem::path packs = bundlesDir;
    // Without such a folder the option keeps its default and the server still starts.
    if (!packs.empty() && std::filesystem::is_directory(packs, ec)) {
        options.bundlesDir = packs.string();
    }
    options.configPath = configPath.string();
    server_ = std::make_unique<TestServer::Server>(options);
    server_->Start();
}

EmbeddedServer::~EmbeddedServer() {
    if (server_) {
        server_->Stop();
    }
}

}  // namespace Tovu::App
