/*
 * Wires the game world, sign-in, storage and asset packs behind one local HTTP server. Start
 * builds the services, loads the stored world, binds the port and then lets requests in. Handle
 * stamps the common headers, applies injected faults and turns exceptions into JSON errors, while
 * Dispatch picks the route and TestRoute serves the control calls under "/_test/". Calls that
 * change stored players or accounts hold worldMutex and go through Transact, so a handler that
 * throws leaves no half-made change. The version limits have a lock of their own.
 */
#include "testserver/Server.h"

#include "testserver/ApiError.h"
#include "testserver/AuthService.h"
#include "testserver/BodyReader.h"
#include "testserver/Bundles.h"
#include "testserver/Crypto.h"
#include "testserver/DebugFunctions.h"
#include "testserver/FaultInjector.h"
#include "testserver/GameApi.h"
#include "testserver/HttpServer.h"
#include "testserver/IsoTime.h"
#include "testserver/Persistence.h"
#include "testserver/RemoteConfig.h"
#include "testserver/World.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <random>
#include <set>
#include <thread>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {
// Comes to 1,114,112 bytes. Start passes it to the HTTP layer as the largest request body.
constexpr std::size_t kPayloadLimit = 1024 * 1024 + 64 * 1024;

// Splits a dotted version into numbers: "1.2.3" and "1.2.3-beta" both give {1, 2, 3}, and "1."
// gives {1, 0}. Text that starts with neither a digit nor a dot gives an empty list, which
// VersionStatus takes as no version at all.
std::vector<long long> VersionParts(const std::string& text) {
    std::vector<long long> parts;
    long long current = 0;
    bool any = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // Capping after each digit keeps the next multiplication far below the range of long
            // long, however long the header is. Parts above the cap compare as equal.
            current = std::min<long long>(current * 10 + (c - '0'), 1000000000LL);
            any = true;
        } else if (c == '.') {
            parts.push_back(current);
            current = 0;
        } else {
            break;  // "1.2.3-beta": the suffix does not count
        }
    }
    // The last part has no dot after it, so it is added here. The condition keeps a text without
    // digits or dots from turning into {0}.
    if (any || !parts.empty()) {
        parts.push_back(current);
    }
    return parts;
}

// Pads the shorter list with zeros before comparing, so "1.2" equals "1.2.0" and is below "1.2.1".
// The lists are taken by value because they are resized.
int Compare(std::vector<long long> a, std::vector<long long> b) {
    std::size_t n = std::max(a.size(), b.size());
    a.resize(n, 0);
    b.resize(n, 0);
    return a < b ? -1 : (a > b ? 1 : 0);
}

void SetJson(HttpResponse& res, int status, const json& body) {
    res.status = status;
    res.SetContent(body.dump(), "application/json");
}

bool StartsWith(const std::string& s, const char* prefix) {
    // With a start position of 0, rfind tests just the beginning of the string and does not search
    // the rest.
    return s.rfind(prefix, 0) == 0;
}
}  // namespace

// Returns 0 for current, 1 when a newer version exists and 2 when an update is required. With a
// minimum of 1.2.0 and a latest of 1.4.0, "1.1.9" gives 2, "1.3" gives 1 and "1.4" gives 0.
int Server::VersionStatus(const std::string& version, const std::string& minVersion,
                          const std::string& latestVersion) {
    auto v = VersionParts(version);
    if (v.empty()) {
        return 0;  // no version (curl, tools): treated as current
    }
    // The minimum is tested first, since a version below both limits has to report 2 and not 1.
    if (Compare(v, VersionParts(minVersion)) < 0) {
        return 2;
    }
    if (Compare(v, VersionParts(latestVersion)) < 0) {
        return 1;
    }
    return 0;
}

// Everything the running server owns. The HTTP server is declared after the services its handlers
// use, so it is destroyed before them.
struct Server::Impl {
    explicit Impl(Options o)
        : options(std::move(o)),
          clock(options.startTimeMs ? Clock::Manual(*options.startTimeMs) : Clock::Real()),
          minVersion(options.minVersion),
          latestVersion(options.latestVersion) {}

    // Has to stay ahead of clock and the version strings: members are initialised in declaration
    // order, and those read their values from it.
    Options options;
    Clock clock;
    std::string secret;
    std::unique_ptr<World> world;
    std::unique_ptr<SocialDirectory> social;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<Persistence> db;
    std::unique_ptr<Bundles> bundles;
    FaultInjector faults;
    RemoteConfig remoteConfig;  // kept between requests; guarded by worldMutex
    std::mutex worldMutex;
    // Separate from worldMutex, so working out the version headers of a request does not wait for
    // a game call in progress.
    std::mutex versionMutex;
    std::string minVersion, latestVersion;
    std::unique_ptr<HttpServer> http;
    int port = 0;
    std::string baseUrl;
    bool started = false;

    int CurrentVersionStatus(const std::string& header) {
        std::lock_guard lock(versionMutex);
        return VersionStatus(header, minVersion, latestVersion);
    }

    // Runs fn inside a world transaction and writes its changes; any failure undoes them.
    template <typename Fn>
    json Transact(Fn&& fn) {
        // The caller holds worldMutex, except in Start, where no request can arrive yet.
        // Transactions are not nested here: fn works on the world directly and does not call
        // Transact itself.
        world->Begin();
        json out;
        WriteBatch batch;
        try {
            out = fn();
            // Commit sits inside the try block, so an exception from it is rolled back like one
            // from fn.
            batch = world->Commit();
        } catch (...) {
            world->Rollback();
            throw;
        }
        // Without a database path db is null, and the world lives in memory alone.
        if (db) {
            db->Write(batch);
        }
        return out;
    }

    void Handle(const HttpRequest& req, HttpResponse& res);
    void Refuse(int status, const std::string& message, const HttpRequest& req, HttpResponse& res);
    void Dispatch(const std::string& method, const HttpRequest& req, HttpResponse& res, int versionStatus);
    void TestRoute(const HttpRequest& req, HttpResponse& res);
};

Server::Server(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Server::~Server() {
    // Request handlers refer to Impl, so the HTTP server is stopped before Impl goes away.
    Stop();
}

int Server::Port() const {
    return impl_->port;
}
std::string Server::BaseUrl() const {
    return impl_->baseUrl;
}
Clock& Server::GetClock() {
    return impl_->clock;
}

// The two headers are set before anything can throw, so error replies carry them too. Exceptions
// end here: an ApiError keeps its own status and code, and other standard exceptions become a 500.
void Server::Impl::Handle(const HttpRequest& req, HttpResponse& res) {
    int versionStatus = CurrentVersionStatus(req.Header("version"));
    res.SetHeader("Version-Status", std::to_string(versionStatus));
    res.SetHeader("Server-Time", IsoTime::Format(clock.NowMs()));
    const std::string& path = req.path;
    // A HEAD is answered as its GET (the HTTP layer leaves the body out).
    const std::string method = req.method == "HEAD" ? std::string("GET") : req.method;
    try {
        // Known but unsupported methods get the same 404 as an unknown path, while an invented
        // method is a bad request. The echoed name is cut to 32 characters.
        if (method != "GET" && method != "POST") {
            static const std::set<std::string> standard = {"PUT",     "DELETE", "PATCH",
                                                           "OPTIONS", "TRACE",  "CONNECT"};
            if (standard.count(method) == 0) {
                throw ApiError::BadRequest(ErrorCode::BadBody, "unknown method " + method.substr(0, 32));
            }
            throw ApiError(404, ErrorCode::NotFound, "no such route");
        }
        // Handled before a fault is taken, so control calls do not use up faults meant for the
        // game's routes. With test control off, the reply matches that of an unknown route.
        if (StartsWith(path, "/_test/")) {
            if (!options.testControl) {
                throw ApiError(404, ErrorCode::NotFound, "no such route");
            }
            TestRoute(req, res);
            return;
        }
        // A fault acts in two stages. Delay, drop and a forced status come before the request
        // runs, and the last two of these skip it entirely. A missing member, a lost reply and
        // malformed JSON are applied after it has run.
        auto fault = faults.Take(path);
        if (fault) {
            if (fault->delayMs > 0) {
                // Sleeps without holding worldMutex, so other requests go on meanwhile.
                std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
            }
            if (fault->drop) {
                // Headers promise a body that never comes: the client sees the connection fail.
                res.truncatedLength = 64;
                return;
            }
            // Status 0 means no forced reply, so a fault with just a delay continues to the real
            // route.
            if (fault->status != 0) {
                res.status = fault->status;
                res.SetContent(
                    fault->body.value_or(
                        json{{"errorCode", fault->status == 400 ? ErrorCode::BadBody : ErrorCode::Internal},
                             {"message", "an injected fault"}}
                            .dump()),
                    "application/json");
                return;
            }
        }
        Dispatch(method, req, res, versionStatus);
        if (fault && !fault->missingMember.empty()) {
            // Parsing without exceptions gives a discarded value for a body that is not JSON, such
            // as an asset pack. That is no object, so the body stays as it was.
            json body = json::parse(res.body, nullptr, false);
            if (body.is_object()) {
                body.erase(fault->missingMember);
                res.SetContent(body.dump(), "application/json");
            }
        }
        // Unlike drop, the request has already run and its changes are kept, which lets a client
        // meet a retry of something that did happen. If Dispatch throws, this point is not reached
        // and the normal error is sent.
        if (fault && fault->lost) {
            res.closeWithoutReply = true;
            return;
        }
        if (fault && fault->malformed) {
            // Half the text plus a control character cannot parse as JSON: {"a":1} becomes {"a
            // followed by the byte 1.
            std::string broken = res.body.substr(0, res.body.size() / 2) + "\x01";
            res.SetContent(broken, "application/json");
        }
    } catch (const ApiError& e) {
        SetJson(res, e.Status(), {{"errorCode", e.Code()}, {"message", e.what()}});
    } catch (const std::exception& e) {
        // The details go to the server's error output, and the client sees just a general message.
        std::cerr << "tovu-server: " << method << " " << path << " failed: " << e.what() << std::endl;
        SetJson(res, 500, {{"errorCode", ErrorCode::Internal}, {"message", "internal error"}});
    }
}

// Answers for requests the HTTP layer turns down itself. They do not pass through Handle, so the
// common headers are set again here.
void Server::Impl::Refuse(int status, const std::string& message, const HttpRequest& req, HttpResponse& res) {
    res.SetHeader("Version-Status", std::to_string(CurrentVersionStatus(req.Header("version"))));
    res.SetHeader("Server-Time", IsoTime::Format(clock.NowMs()));
    // The specific statuses come before the 4xx range that contains them. A 408, for example,
    // falls through to BadBody, and a 503 to Internal.
    int code = status == 413                   ? ErrorCode::PayloadTooLarge
               : status == 404                 ? ErrorCode::NotFound
               : status >= 400 && status < 500 ? ErrorCode::BadBody
                                               : ErrorCode::Internal;
    SetJson(res, status, {{"errorCode", code}, {"message", message}});
}

// Tries the game routes first, then sign-in, remote configuration, asset packs and debug
// functions. A branch that matches replies and returns, and whatever is left ends in the 404 at
// the bottom.
void Server::Impl::Dispatch(const std::string& method, const HttpRequest& req, HttpResponse& res,
                            int versionStatus) {
    const std::string& path = req.path;
    const GameRoute* route = method == "POST" ? GameRoutes::All().Find(path) : nullptr;
    if (route != nullptr) {
        // Checked before the token, so an outdated client is told to update even if its login is
        // no longer valid. The other routes do not refuse old versions.
        if (versionStatus == 2) {
            throw ApiError(403, ErrorCode::ForceUpdate, "this version must be updated");
        }
        std::lock_guard lock(worldMutex);
        auto caller = auth->Authenticate(req.Header("Authorization"), *world);
        if (!caller) {
            throw ApiError(401, ErrorCode::Unauthorized, "missing or invalid ID token");
        }
        // Parsed before the transaction opens, so a bad body fails without touching the world.
        json body = BodyReader::ParseObject(req.body, true);
        json reply = Transact([&] {
            GameRequest request{*world, *social, caller->uid, caller->provider, std::move(body)};
            // An existing player is first brought up to date by the common rules, in the same
            // transaction as the handler. If the handler throws, those updates are undone as well.
            // Routes that do not need a player run without one.
            if (Player* player = world->MutablePlayer(caller->uid)) {
                world->ApplyCommonRules(*player);
            } else if (route->needsPlayer) {
                throw ApiError::BadRequest(ErrorCode::UnknownId, "no player for this account; log in first");
            }
            return route->handler(request);
        });
        SetJson(res, 200, reply);
        return;
    }
    if (auth->Handles(path) && (method == "POST" || method == "GET")) {
        std::lock_guard lock(worldMutex);
        json body = BodyReader::ParseObject(req.body, true, AuthService::kBadRequest);
        std::string header = req.Header("Authorization");
        SetJson(res, 200, Transact([&] { return auth->Handle(method, path, body, header, *world); }));
        return;
    }
    if (path == "/remote-config" && (method == "GET" || method == "POST")) {
        // The lock covers both the possible rebuild of the cached text and the use of the
        // reference it returns.
        std::lock_guard lock(worldMutex);
        res.status = 200;
        res.SetContent(remoteConfig.Text(*world), "application/json");
        return;
    }
    // Asset packs do not depend on the world, so they are served without its lock.
    if (StartsWith(path, "/bundles/") && method == "GET") {
        std::string relative = path.substr(std::string("/bundles/").size());
        if (relative == "manifest.json") {
            SetJson(res, 200, bundles->Manifest());
            return;
        }
        auto content = bundles->Read(relative);
        if (!content) {
            throw ApiError(404, ErrorCode::NotFound, "no such asset pack");
        }
        res.status = 200;
        res.SetContent(*content, Bundles::ContentType(relative));
        return;
    }
    // When debug functions are switched off the condition fails and the request reaches the
    // ordinary 404.
    if (path == "/debugFunctions" && method == "POST" && options.debugFunctions) {
        std::lock_guard lock(worldMutex);
        auto caller = auth->Authenticate(req.Header("Authorization"), *world);
        if (!caller) {
            throw ApiError(401, ErrorCode::Unauthorized, "missing or invalid ID token");
        }
        json body = BodyReader::ParseObject(req.body, false);
        SetJson(res, 200, Transact([&] { return DebugFunctions::Run(*world, caller->uid, body); }));
        return;
    }
    throw ApiError(404, ErrorCode::NotFound, "no such route");
}

// The checks rely on r.Fail not returning: the code after them uses the value as valid. A branch
// that sets no reply answers with an empty object.
void Server::Impl::TestRoute(const HttpRequest& req, HttpResponse& res) {
    const std::string& path = req.path;
    json body = BodyReader::ParseObject(req.body, true);
    BodyReader r(body);
    json reply = json::object();
    if (path == "/_test/reset") {
        std::lock_guard lock(worldMutex);
        // Goes through Transact so that the reset reaches the database as well as memory.
        Transact([&] {
            world->Reset();
            return json::object();
        });
        faults.Clear();
    } else if (path == "/_test/clock") {
        // The clock is set first and then advanced, and both advances add up: setting 10:00:00
        // with advanceSeconds 90 gives 10:01:30. An empty body just reads the time.
        if (auto set = r.OptionalString("set", 64)) {
            auto ms = IsoTime::Parse(*set);
            if (!ms) {
                r.Fail("set must be an ISO 8601 date");
            }
            clock.SetMs(*ms);
        }
        clock.AdvanceMs(r.OptionalInteger("advanceMs", 0, INT64_MAX / 4).value_or(0));
        // The limit is divided by 4000 because the value is multiplied by 1000 afterwards, which
        // keeps the product within INT64_MAX / 4.
        clock.AdvanceMs(r.OptionalInteger("advanceSeconds", 0, INT64_MAX / 4000).value_or(0) * 1000);
        reply = {{"now", IsoTime::Format(clock.NowMs())}, {"nowMs", clock.NowMs()}};
    } else if (path == "/_test/seed") {
        std::lock_guard lock(worldMutex);
        world->Seed(static_cast<std::uint64_t>(r.Integer("seed", 0, INT64_MAX)));
    } else if (path == "/_test/spin") {
        static const std::set<std::string> known = {"none",    "gold",   "big_gold", "spins",
                                                    "defense", "attack", "loot",     "challenge"};
        std::lock_guard lock(worldMutex);
        // Clearing comes before adding, so one call with clear and a single outcome leaves exactly
        // that outcome queued. Without clear, new entries go behind those still waiting.
        if (r.OptionalBool("clear").value_or(false)) {
            world->ForcedSpins().clear();
            world->ForcedLootIndices().clear();
        }
        for (const auto& type : r.StringArray("outcomes", 100, 32)) {
            if (!known.count(type)) {
                r.Fail("unknown spin outcome " + type);
            }
            world->ForcedSpins().push_back(type);
        }
        if (r.Has("lootIndices")) {
            const json& list = body["lootIndices"];
            if (!list.is_array() || list.size() > 100) {
                r.Fail("lootIndices must be a short array");
            }
            for (const auto& index : list) {
                if (!index.is_number_integer() || index.get<int>() < 0 || index.get<int>() > 1000) {
                    r.Fail("lootIndices must hold small whole numbers");
                }
                world->ForcedLootIndices().push_back(index.get<int>());
            }
        }
        reply = {{"queued", world->ForcedSpins().size()}};
    } else if (path == "/_test/fault") {
        FaultInjector::Fault fault;
        fault.path = r.String("path", 256);
        // A fault on a "/_test/" path would never fire, because Handle serves those paths before
        // it looks for faults.
        if (!StartsWith(fault.path, "/") || StartsWith(fault.path, "/_test/")) {
            r.Fail("path must be a route of the server");
        }
        fault.remaining = static_cast<int>(r.OptionalInteger("count", 1, 1000).value_or(1));
        fault.status = static_cast<int>(r.OptionalInteger("status", 0, 599).value_or(0));
        // The reader admits 0 to 599, so 1 to 99 are refused here, and 0 stays available for no
        // forced status.
        if (fault.status != 0 && fault.status < 100) {
            r.Fail("status must be an HTTP status");
        }
        fault.body = r.OptionalString("body", 64 * 1024);
        fault.delayMs = static_cast<int>(r.OptionalInteger("delayMs", 0, 30000).value_or(0));
        fault.drop = r.OptionalBool("drop").value_or(false);
        fault.lost = r.OptionalBool("lost").value_or(false);
        fault.malformed = r.OptionalBool("malformed").value_or(false);
        fault.missingMember = r.OptionalString("missingMember", 128).value_or("");
        faults.Add(std::move(fault));
    } else if (path == "/_test/faults/clear") {
        faults.Clear();
    } else if (path == "/_test/version") {
        std::lock_guard lock(versionMutex);
        // A limit missing from the body keeps its current value, so either one can be changed
        // alone.
        minVersion = r.OptionalString("minVersion", 64).value_or(minVersion);
        latestVersion = r.OptionalString("latestVersion", 64).value_or(latestVersion);
    } else if (path == "/_test/target") {
        // Chooses a player's next attack and loot targets.
        std::lock_guard lock(worldMutex);
        // Both targets are set in one transaction: if attackUid is accepted and lootUid then fails
        // its check, neither is kept.
        Transact([&] {
            Player* player = world->MutablePlayer(r.String("uid", 256));
            if (player == nullptr) {
                throw ApiError(404, ErrorCode::NotFound, "no such player");
            }
            for (const char* member : {"attackUid", "lootUid"}) {
                if (auto uid = r.OptionalString(member, 256)) {
                    if (world->FindPlayer(*uid) == nullptr || *uid == player->uid) {
                        r.Fail(std::string(member) + " is not another player");
                    }
                    (std::string(member) == "attackUid" ? player->nextAttackUid : player->nextLootUid) = *uid;
                }
            }
            return json::object();
        });
    } else if (path == "/_test/defense") {
        // Sets what protects a player from attacks and raids: the shields left and whether the defender pet
        // is in super mode (for the configured super-mode time from now).
        std::lock_guard lock(worldMutex);
        Transact([&] {
            Player* player = world->MutablePlayer(r.String("uid", 256));
            if (player == nullptr) {
                throw ApiError(404, ErrorCode::NotFound, "no such player");
            }
            // The player's own maxShields is the upper bound, so a test cannot give more shields
            // than the player can hold.
            if (auto shields = r.OptionalInteger("shields", 0, player->maxShields)) {
                player->shields = static_cast<int>(*shields);
            }
            if (auto super = r.OptionalBool("superDefense")) {
                Pet& pet = player->defender;
                // True fills the pet and false empties it, while leaving superDefense out changes
                // nothing. The end time is in milliseconds: with 60 configured seconds it lies
                // 60,000 after now.
                pet.current = *super ? pet.max : 0;
                pet.excess = 0;
                pet.superEndMs = *super ? world->Now() + world->Config().superModeSeconds * 1000 : 0;
            }
            return json::object();
        });
    } else if (path == "/_test/player") {
        // Reads without changing anything, so it needs the lock but no transaction.
        std::lock_guard lock(worldMutex);
        const Player* player = world->FindPlayer(r.String("uid", 256));
        if (player == nullptr) {
            throw ApiError(404, ErrorCode::NotFound, "no such player");
        }
        reply = {{"player", PlayerToStorage(*player)}};
    } else {
        throw ApiError(404, ErrorCode::NotFound, "no such route");
    }
    SetJson(res, 200, reply);
}

// The order matters: services first, then the stored world, then the port and base URL, and
// request handling last. Returns the bound port, and throws if the server was already started.
int Server::Start() {
    Impl& m = *impl_;
    if (m.started) {
        throw std::runtime_error("server already started");
    }
    m.secret = m.options.secret;
    // The option wins over the environment variable, and random bytes are the last resort. A
    // random secret differs at each start, and so does the social directory's key derived from it.
    if (m.secret.empty()) {
        if (const char* env = std::getenv("TOVU_SERVER_SECRET"); env != nullptr && *env != '\0') {
            m.secret = env;
        } else {
            m.secret = Crypto::RandomBytes(32);
        }
    }
    WorldConfig config = WorldConfig::Load(m.options.configPath, m.options.configPatch);
    std::uint64_t seed = m.options.seed ? *m.options.seed : std::random_device{}();
    m.world = std::make_unique<World>(std::move(config), m.clock, seed);
    // The directory gets a key derived with a fixed label, not the secret itself. It is created
    // before the sign-in service, which takes a reference to it.
    m.social = std::make_unique<SocialDirectory>(m.world->Config(),
                                                 Crypto::HmacSha256(m.secret, "social-directory"), m.clock);
    m.auth = std::make_unique<AuthService>(m.secret, m.options.tokenLifetimeSeconds, *m.social);
    m.bundles = std::make_unique<Bundles>(m.options.bundlesDir);

    StoredWorld stored;
    if (!m.options.dbPath.empty()) {
        m.db = std::make_unique<Persistence>(m.options.dbPath);
        stored = m.db->LoadAll();
    }
    // Loading is a transaction too, so changes the world makes while loading are written back.
    // Without a database, stored is empty.
    m.Transact([&] {
        m.world->Load(stored);
        return json::object();
    });

    HttpServer::Options http;
    http.requestTimeoutMs = m.options.requestTimeoutMs;
    http.keepAliveTimeoutMs = m.options.keepAliveTimeoutMs;
    http.limits.maxBodyBytes = kPayloadLimit;
    HttpServer::Logger logger;
    if (m.options.logRequests) {
        logger = [](const HttpRequest& req, const HttpResponse& res) {
            std::cout << req.method << " " << req.path << " " << res.status << std::endl;
        };
    }
    m.http = std::make_unique<HttpServer>(
        http, [&m](const HttpRequest& req, HttpResponse& res) { m.Handle(req, res); },
        [&m](int status, const std::string& message, const HttpRequest& req, HttpResponse& res) {
            m.Refuse(status, message, req, res);
        },
        std::move(logger));
    try {
        m.port = m.http->Bind("127.0.0.1", m.options.port);
    } catch (const std::runtime_error&) {
        // Dropping the HTTP server leaves Stop with nothing to do after a failed bind, and started
        // stays false, so Start may be called again.
        m.http.reset();
        throw std::runtime_error(m.options.port == 0
                                     ? std::string("cannot bind 127.0.0.1")
                                     : "cannot bind 127.0.0.1:" + std::to_string(m.options.port));
    }
    // With port 0 the system picks the port, so the address is known only after Bind. It is set
    // before requests are handled, because the remote configuration contains it.
    m.baseUrl = "http://127.0.0.1:" + std::to_string(m.port);
    m.world->SetBaseUrl(m.baseUrl);
    // Bound and listening: connections wait in the backlog until the I/O thread takes them.
    m.http->Start();
    m.started = true;
    return m.port;
}

void Server::Stop() {
    Impl& m = *impl_;
    // Null when Start was not called or could not bind. The pointer is kept afterwards, so the
    // destructor calls the HTTP server's Stop again after an explicit Stop. The started flag stays
    // set, so a stopped server cannot be started a second time.
    if (m.http) {
        m.http->Stop();
    }
}

}  // namespace Tovu::TestServer
