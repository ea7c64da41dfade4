// The local server as a client sees it: "/spin" through keep-alive connections (plain sockets, not the
// game's client), one client and fifty at once, with the server's database on a file as the game has it;
// "/remote-config" the same way; and the CPU an idle keep-alive connection costs. Counters:
//   p50_us, p99_us        latency of one request, send to last byte of the reply
//   server_cpu_us         CPU the process spent per request outside the client threads (the server's cost)
//   idle_cpu_ms_per_s     CPU the process spends per second of wall time while its connections sit idle
//   reconnects            connections the server closed after a reply, opened again by the client
#include <benchmark/benchmark.h>

#include "testserver/RemoteConfig.h"
#include "testserver/Server.h"
#include "testserver/World.h"
#include "testserver/WorldConfig.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using nlohmann::json;
using Tovu::TestServer::Server;
using Clock = std::chrono::steady_clock;

double CpuUs(int who) {
    rusage usage{};
    ::getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

// One keep-alive connection: writes a request, reads the head and Content-Length bytes of body.
class Connection {
public:
    explicit Connection(int port) : port_(port) { Open(); }
    ~Connection() { ::close(fd_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // How many times the server ended the connection after a reply ("Connection: close") and it was opened
    // again, as an HTTP client does.
    int Reopened() const { return reopened_; }

private:
    void Open() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            throw std::runtime_error("cannot connect");
        }
    }

public:
    static std::string Request(const std::string& method, const std::string& path, const std::string& token,
                               const std::string& body) {
        std::string out = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        if (!token.empty()) {
            out += "Authorization: Bearer " + token + "\r\n";
        }
        if (method == "POST") {
            out +=
                "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
        }
        return out + "\r\n" + body;
    }

    // Sends a prepared request; returns the status and leaves the body in Body(). A kept connection that the
    // server closed before answering is opened again and the request sent once more, as HTTP clients do.
    int Exchange(const std::string& request) {
        try {
            return ExchangeOnce(request);
        } catch (const std::runtime_error&) {
            ::close(fd_);
            Open();
            ++reopened_;
            return ExchangeOnce(request);
        }
    }

private:
    int ExchangeOnce(const std::string& request) {
        for (std::size_t sent = 0; sent < request.size();) {
            ssize_t n = ::send(fd_, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                throw std::runtime_error("send failed");
            }
            sent += static_cast<std::size_t>(n);
        }
        buffer_.clear();
        std::size_t headEnd = std::string::npos;
        std::size_t length = 0;
        char chunk[16 * 1024];
        while (headEnd == std::string::npos || buffer_.size() < headEnd + length) {
            ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) {
                throw std::runtime_error("the server closed the connection");
            }
            buffer_.append(chunk, static_cast<std::size_t>(n));
            if (headEnd == std::string::npos) {
                std::size_t end = buffer_.find("\r\n\r\n");
                if (end != std::string::npos) {
                    headEnd = end + 4;
                    std::size_t at = buffer_.find("Content-Length: ");
                    if (at == std::string::npos || at > end) {
                        at = buffer_.find("content-length: ");
                    }
                    length = at < end ? std::strtoul(buffer_.c_str() + at + 16, nullptr, 10) : 0;
                }
            }
        }
        body_ = buffer_.substr(headEnd, length);
        std::string head = buffer_.substr(0, headEnd);
        if (head.find("Connection: close") != std::string::npos ||
            head.find("connection: close") != std::string::npos) {
            ::close(fd_);
            Open();
            ++reopened_;
        }
        return std::atoi(buffer_.c_str() + 9);
    }

public:
    const std::string& Body() const { return body_; }

private:
    int port_;
    int fd_ = -1;
    int reopened_ = 0;
    std::string buffer_;
    std::string body_;
};

// A server as the game embeds it (its database on a file in a fresh folder, no attack or loot draws), with
// the debug commands on so that players can be given spins for the whole run.
class BenchServer {
public:
    BenchServer() {
        folder_ = std::filesystem::temp_directory_path() /
                  ("tovu-bench-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::create_directories(folder_);
        Server::Options options;
        options.dbPath = (folder_ / "world.db").string();
        options.secret = "bench-secret";
        options.debugFunctions = true;
        options.seed = 1;
        options.configPatch = R"({"spin": {"weights": {"attack": 0, "loot": 0}}})";
        server_ = std::make_unique<Server>(options);
        port_ = server_->Start();
    }
    ~BenchServer() {
        server_->Stop();
        server_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    int Port() const { return port_; }

    // Signs up, logs in as a guest and gets a billion spins; returns the ID token.
    std::string NewPlayer(Connection& c) {
        if (c.Exchange(Connection::Request("POST", "/auth/signUp", "", "{}")) != 200) {
            throw std::runtime_error("sign-up failed");
        }
        std::string token = json::parse(c.Body()).at("idToken");
        c.Exchange(Connection::Request("POST", "/login/guest", token, "{}"));
        json spins = {{"data", {{"functionName", "GetSpins"}, {"spinsAmount", 1000000000}}}};
        c.Exchange(Connection::Request("POST", "/debugFunctions", token, spins.dump()));
        return token;
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path folder_;
    std::unique_ptr<Server> server_;
    int port_ = 0;
};

void ReportLatency(benchmark::State& state, std::vector<double>& latenciesUs) {
    if (latenciesUs.empty()) {
        return;
    }
    std::sort(latenciesUs.begin(), latenciesUs.end());
    state.counters["p50_us"] = latenciesUs[latenciesUs.size() / 2];
    state.counters["p99_us"] = latenciesUs[std::min(latenciesUs.size() - 1, latenciesUs.size() * 99 / 100)];
}

// One client, one keep-alive connection, one request after another.
void RunOneClient(benchmark::State& state, const std::string& method, const std::string& path,
                  const std::string& body) {
    BenchServer server;
    Connection connection(server.Port());
    std::string token = server.NewPlayer(connection);
    const std::string request = Connection::Request(method, path, token, body);
    std::vector<double> latencies;
    latencies.reserve(1 << 16);
    double processBefore = CpuUs(RUSAGE_SELF);
    double clientBefore = CpuUs(RUSAGE_THREAD);
    for (auto _ : state) {
        auto start = Clock::now();
        int status = connection.Exchange(request);
        latencies.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        if (status != 200) {
            state.SkipWithError(("status " + std::to_string(status) + ": " + connection.Body()).c_str());
            break;
        }
    }
    double serverCpu = (CpuUs(RUSAGE_SELF) - processBefore) - (CpuUs(RUSAGE_THREAD) - clientBefore);
    state.SetItemsProcessed(state.iterations());
    state.counters["server_cpu_us"] =
        serverCpu / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["reconnects"] = connection.Reopened();
    ReportLatency(state, latencies);
}

void BM_SpinOneClient(benchmark::State& state) {
    RunOneClient(state, "POST", "/spin", R"({"multiplier":1})");
}
BENCHMARK(BM_SpinOneClient)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

void BM_RemoteConfigOneClient(benchmark::State& state) {
    RunOneClient(state, "GET", "/remote-config", "");
}
BENCHMARK(BM_RemoteConfigOneClient)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(2.0);

// What building the remote-configuration document costs: the work that each "/remote-config" request did
// when the document was built for every request, and that a kept document does once.
void BM_RemoteConfigDocumentBuild(benchmark::State& state) {
    Tovu::TestServer::Clock clock = Tovu::TestServer::Clock::Manual(1714557600000);
    Tovu::TestServer::World world(Tovu::TestServer::WorldConfig::Load(""), clock, 1);
    world.SetBaseUrl("http://127.0.0.1:1");
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = Tovu::TestServer::RemoteConfig::Document(world).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.counters["document_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RemoteConfigDocumentBuild)->Unit(benchmark::kMicrosecond);

// Fifty players at once, each on its own keep-alive connection and thread; one iteration is every client
// sending requestsEach spins.
void BM_SpinConcurrentClients(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const int requestsEach = 200;
    BenchServer server;
    std::vector<std::unique_ptr<Connection>> connections;
    std::vector<std::string> requests;
    for (int i = 0; i < clients; ++i) {
        connections.push_back(std::make_unique<Connection>(server.Port()));
        requests.push_back(Connection::Request("POST", "/spin", server.NewPlayer(*connections.back()),
                                               R"({"multiplier":1})"));
    }
    std::vector<double> latencies;
    std::atomic<int> failures{0};
    double clientCpu = 0;
    double processBefore = CpuUs(RUSAGE_SELF);
    for (auto _ : state) {
        std::vector<std::vector<double>> perClient(clients);
        std::vector<double> cpu(clients);
        std::vector<std::thread> threads;
        for (int i = 0; i < clients; ++i) {
            threads.emplace_back([&, i] {
                double before = CpuUs(RUSAGE_THREAD);
                perClient[i].reserve(requestsEach);
                for (int r = 0; r < requestsEach; ++r) {
                    auto start = Clock::now();
                    try {
                        failures += connections[i]->Exchange(requests[i]) == 200 ? 0 : 1;
                    } catch (const std::exception&) {
                        ++failures;
                    }
                    perClient[i].push_back(
                        std::chrono::duration<double, std::micro>(Clock::now() - start).count());
                }
                cpu[i] = CpuUs(RUSAGE_THREAD) - before;
            });
        }
        for (auto& thread : threads) {
            thread.join();
        }
        for (int i = 0; i < clients; ++i) {
            latencies.insert(latencies.end(), perClient[i].begin(), perClient[i].end());
            clientCpu += cpu[i];
        }
    }
    if (failures.load() > 0) {
        state.SkipWithError("some requests failed");
        return;
    }
    const double total = static_cast<double>(state.iterations()) * clients * requestsEach;
    state.SetItemsProcessed(static_cast<std::int64_t>(total));
    int reconnects = 0;
    for (const auto& connection : connections) {
        reconnects += connection->Reopened();
    }
    state.counters["clients"] = clients;
    state.counters["reconnects"] = reconnects;
    state.counters["server_cpu_us"] = ((CpuUs(RUSAGE_SELF) - processBefore) - clientCpu) / total;
    ReportLatency(state, latencies);
}
BENCHMARK(BM_SpinConcurrentClients)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The game's start leaves a handful of keep-alive connections open after its burst of requests. What do
// they cost while idle? Every iteration opens them, makes one request on each, then waits two seconds
// (within the server's keep-alive time) and measures the process's CPU over the wait.
void BM_IdleKeepAliveConnections(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BenchServer server;
    double idleCpuUs = 0;
    double idleWallS = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<Connection>> connections;
        for (int i = 0; i < count; ++i) {
            connections.push_back(std::make_unique<Connection>(server.Port()));
            connections.back()->Exchange(Connection::Request("GET", "/remote-config", "", ""));
        }
        double before = CpuUs(RUSAGE_SELF);
        auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        idleCpuUs += CpuUs(RUSAGE_SELF) - before;
        idleWallS += std::chrono::duration<double>(Clock::now() - start).count();
    }
    state.counters["connections"] = count;
    state.counters["idle_cpu_ms_per_s"] = idleCpuUs / 1000.0 / idleWallS;
}
BENCHMARK(BM_IdleKeepAliveConnections)
    ->Arg(1)
    ->Arg(14)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
