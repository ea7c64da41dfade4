#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "testserver/Server.h"

namespace Tovu::App {

// The local game server run inside the game when no server address is given: bound to 127.0.0.1 on a free
// port, its world kept in `<folder>/world.db`, and its token-signing key in `<folder>/secret` (owner-only,
// made on the first run) so that a stored sign-in stays valid from one start to the next.
class EmbeddedServer {
public:
    // Throws std::runtime_error when the folder, the key or the database cannot be used.
    // `configPath`: a JSON patch over the built-in world data (empty: none); a file that does not read is a
    // failed start.
    EmbeddedServer(const std::filesystem::path& folder, const std::filesystem::path& bundlesDir,
                   const std::filesystem::path& configPath = {});
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    std::string BaseUrl() const { return server_->BaseUrl(); }

    // The folder's signing key, made (32 random bytes, hex) when there is none.
    static std::string LoadOrCreateSecret(const std::filesystem::path& file);

private:
    std::unique_ptr<TestServer::Server> server_;
};

}  // namespace Tovu::App
