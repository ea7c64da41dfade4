#pragma once

#include "testserver/Clock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Tovu::TestServer {

// The local game server on 127.0.0.1: the game endpoints, the sign-in service, the remote configuration,
// asset packs, and (when enabled) the debug commands and test-control routes. Start it, talk HTTP to
// BaseUrl(), Stop it. Connections wait on one I/O thread and complete requests are served by a pool of
// workers (HttpServer); the world sits behind one mutex and every request is one transaction, written to
// the database (when one is given) before the reply.
class Server {
public:
    struct Options {
        int port = 0;              // 0: any free port (Start returns it)
        std::string dbPath;        // empty: the world lives in memory only
        std::string secret;        // empty: TOVU_SERVER_SECRET, else random bytes
        bool testControl = false;  // "/_test/..." routes
        bool debugFunctions = false;
        std::string bundlesDir;   // asset packs under "/bundles/"
        std::string configPath;   // a JSON patch over the built-in world data
        std::string configPatch;  // JSON text, a patch applied after configPath's (for an embedding game)
        std::optional<std::uint64_t> seed;
        std::string minVersion = "0";     // "version" below this: 403 with Version-Status 2
        std::string latestVersion = "0";  // below this: Version-Status 1
        std::int64_t tokenLifetimeSeconds = 3600;
        std::optional<std::int64_t> startTimeMs;  // set: a manual clock that moves only when advanced
        bool logRequests = false;                 // method, path and status only; never headers or bodies
        int requestTimeoutMs = 5000;    // a request's whole head and body, from its first byte: else 408
        int keepAliveTimeoutMs = 5000;  // an idle connection between requests is closed after this
    };

    explicit Server(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Loads the world, binds 127.0.0.1 and starts serving; returns the port. Throws std::runtime_error
    // (bad configuration, unreadable database, port in use).
    int Start();
    // Stops serving and waits for the server thread. Safe to call twice.
    void Stop();

    int Port() const;
    std::string BaseUrl() const;
    Clock& GetClock();
    void AdvanceClock(std::int64_t ms) { GetClock().AdvanceMs(ms); }

    // Dotted version comparison used for the "version" header: 0 current, 1 update offered, 2 required.
    static int VersionStatus(const std::string& version, const std::string& minVersion,
                             const std::string& latestVersion);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Tovu::TestServer
