// tovu-server: the local game server as a program. Prints "listening on 127.0.0.1:<port>" once it serves,
// and stops cleanly on SIGINT or SIGTERM.
#include "testserver/Server.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

void Usage() {
    std::cout
        << "usage: tovu-server [options]\n"
           "  --port N             port on 127.0.0.1 (0 or absent: any free port)\n"
           "  --db FILE            keep the world in this SQLite database\n"
           "  --config FILE        JSON patch over the built-in world data\n"
           "  --bundles DIR        serve asset packs from DIR under /bundles/\n"
           "  --seed N             seed of the random draws\n"
           "  --min-version V      versions below V must update (403, Version-Status 2)\n"
           "  --latest-version V   versions below V are offered an update (Version-Status 1)\n"
           "  --token-lifetime S   ID token lifetime in seconds (default 3600)\n"
           "  --secret S           token signing secret (prefer TOVU_SERVER_SECRET: arguments are visible\n"
           "                       to other users of the machine)\n"
           "  --test-control       enable the /_test/... routes\n"
           "  --debug-functions    enable /debugFunctions\n"
           "  --verbose            log method, path and status of each request\n"
           "Without --secret the token secret comes from TOVU_SERVER_SECRET, else it is random.\n";
}

// Accepts the text only if stoll uses all of it, so "80x" fails. Empty, non-numeric or overflowing
// text makes stoll throw, which becomes false. Check the result before using out, because "80x"
// has already written 80 there.
bool ParseInt(const std::string& text, long long& out) {
    try {
        std::size_t used = 0;
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    Tovu::TestServer::Server::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value. It advances the loop's own i, captured by
        // reference, so the value is not then read as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "tovu-server: " << arg << " needs a value\n";
                std::exit(2);
            }
            out = argv[++i];
        };
        // Reads a value and checks it against an inclusive range, exiting with status 2 on
        // failure. The casts at the calls rely on these bounds: a port of at most 65535 fits an
        // int, and a seed of at least 0 converts to unsigned unchanged.
        auto number = [&](long long min, long long max) {
            std::string text;
            value(text);
            long long n = 0;
            if (!ParseInt(text, n) || n < min || n > max) {
                std::cerr << "tovu-server: bad value for " << arg << ": " << text << "\n";
                std::exit(2);
            }
            return n;
        };
        if (arg == "--port") {
            options.port = static_cast<int>(number(0, 65535));
        } else if (arg == "--db") {
            value(options.dbPath);
        } else if (arg == "--config") {
            value(options.configPath);
        } else if (arg == "--bundles") {
            value(options.bundlesDir);
        } else if (arg == "--seed") {
            options.seed = static_cast<std::uint64_t>(number(0, INT64_MAX));
        } else if (arg == "--min-version") {
            value(options.minVersion);
        } else if (arg == "--latest-version") {
            value(options.latestVersion);
        } else if (arg == "--token-lifetime") {
            options.tokenLifetimeSeconds = number(1, 365LL * 86400);
        } else if (arg == "--secret") {
            value(options.secret);
        } else if (arg == "--test-control") {
            options.testControl = true;
        } else if (arg == "--debug-functions") {
            options.debugFunctions = true;
        } else if (arg == "--verbose") {
            options.logRequests = true;
        } else if (arg == "--help" || arg == "-h") {
            Usage();
            return 0;
        } else {
            std::cerr << "tovu-server: unknown option " << arg << "\n";
            Usage();
            return 2;
        }
    }

    // Block the stop signals before any thread starts, so that only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // A new thread inherits the mask of the thread that creates it, so this must come before the
    // server is built and started. Unblocked, either signal would by default end the process
    // without reaching Stop.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    Tovu::TestServer::Server server(options);
    try {
        int port = server.Start();
        // Start returns the port, which matters when port 0 asked for any free one. The flush by
        // endl lets a program that reads this output through a pipe see the line at once.
        std::cout << "listening on 127.0.0.1:" << port << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "tovu-server: " << e.what() << std::endl;
        // Status 1 means that the start failed, while bad arguments exit with 2, so a calling
        // script can tell them apart.
        return 1;
    }
    int received = 0;
    // The main thread sleeps here until a stop signal is pending. Stop then runs as ordinary code
    // and not inside a signal handler, so it is not limited to async-signal-safe calls.
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}
