/*
 * Finds an asset pack by name and hands it out through a promise, taking the first source that
 * serves: packs already loaded, the shipped folder, the disk cache, then a download. Cached copies
 * and downloads need a finished Initialize, which supplies the version of each pack and the base
 * address. A download runs from StartDownload through FetchFiles and ends in FinishDownload or
 * FailDownload, all sharing one Download record. Time-outs are Wait entries fired by Poll, so Poll
 * must keep running. Reply handlers hold a copy of alive_ and test it before touching the manager,
 * which may be gone by then.
 */
#include "engine/packs/AssetPackManager.h"

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/base/Exception.h"
#include "engine/data/PathValidator.h"
#include "engine/device/Console.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace fs = std::filesystem;

namespace {

// Marks the temporary folders that StartDownload names directly under cacheDir. The constructor
// deletes whatever starts with it there, so both places must keep using the same prefix.
constexpr const char* kTempPrefix = "@tmp-";

// Gives nothing for a path that is missing, not a regular file, larger than maxBytes or impossible
// to open. The size is checked before reading, so an oversized file is never pulled into memory.
// An empty file gives an empty string, not nullopt.
std::optional<std::string> ReadFile(const fs::path& path, std::size_t maxBytes) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return std::nullopt;
    }
    auto size = fs::file_size(path, ec);
    if (ec || size > maxBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Creates the parent folders first, since an index may list files in subfolders such as
// "art/icon.txt". An error there is not tested by itself: the stream then fails to open and the
// result is false.
bool WriteFile(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails late, as on a full disk, still shows in
    // the stream state tested below.
    out.close();
    return static_cast<bool>(out);
}

// Why a reply is no use, or empty when it is.
std::string ReplyProblem(const HttpResponse& r) {
    if (r.isNetworkError()) {
        return std::string(HttpFailureName(r.failure)) + " failure";
    }
    if (!r.isSuccess()) {
        return "HTTP " + std::to_string(r.status);
    }
    return {};
}

// Keeps a time-out apart from other failures by exception type, so that callers can tell them
// apart. A 404 for note.json in pack p becomes an IOException reading "asset pack p file
// note.json: HTTP 404".
std::exception_ptr ReplyFailure(const std::string& what, const HttpResponse& r) {
    if (r.isTimeout()) {
        return std::make_exception_ptr(TimeoutException(what + ": timed out"));
    }
    return std::make_exception_ptr(IOException(what + ": " + ReplyProblem(r)));
}

}  // namespace

// State of one running download, shared by its reply handlers, its time-out and inFlight_. It ends
// once, when over is set; handlers that run later see the flag and return.
struct AssetPackManager::Download {
    std::string name;
    std::string version;
    // Copied from activeBase_ at the start, so a later Initialize cannot switch a running download
    // to another address.
    std::string base;
    Promise<std::shared_ptr<AssetPack>> result;
    fs::path temp;
    // Asset name to file path relative to the pack, as parsed from the index.
    std::map<std::string, std::string> files;
    // Kept so that FailDownload can cancel what is still on its way.
    std::vector<Promise<HttpResponse>> requests;
    std::shared_ptr<Wait> wait;
    // Files not yet written to temp; the download finishes when this reaches zero.
    std::size_t remaining = 0;
    // Bytes received so far, the index included, held against maxPackBytes.
    std::size_t bytes = 0;
    bool over = false;
};

AssetPackManager::AssetPackManager(HttpClient& http, AssetPackManagerOptions options,
                                   AssetTypeRegistry* types)
    : http_(http), options_(std::move(options)), types_(types) {
    // Leftovers of downloads a previous run did not finish.
    std::error_code ec;
    if (!options_.cacheDir.empty() && fs::is_directory(options_.cacheDir, ec)) {
        for (const auto& entry : fs::directory_iterator(options_.cacheDir, ec)) {
            if (entry.path().filename().string().rfind(kTempPrefix, 0) == 0) {
                fs::remove_all(entry.path(), ec);
            }
        }
    }
}

// Promises of running downloads are neither resolved nor rejected here; they stay pending. The
// HTTP client, and the engine if Install was called, must outlive the manager, because it keeps a
// reference or pointer to them.
AssetPackManager::~AssetPackManager() {
    *alive_ = false;
    // Requests still in flight hold handlers that hold their download: let go of them.
    for (auto& [name, d] : inFlight_) {
        // The download holds the request promises, whose handlers hold the download, and likewise
        // holds the wait, whose callback holds the download. Dropping both links breaks these
        // cycles so that the memory is freed.
        d->requests.clear();
        d->wait = nullptr;
    }
    waits_.clear();
    if (engine_ != nullptr) {
        engine_->RemovePhaseHandler(pollerId_);
    }
}

// Calling it again moves the manager to the new engine: the earlier poller is removed first, so
// Poll is not left registered twice.
void AssetPackManager::Install(Engine& engine) {
    if (engine_ != nullptr) {
        engine_->RemovePhaseHandler(pollerId_);
    }
    engine_ = &engine;
    pollerId_ = engine.AddFramePoller("AssetPackManager", [this] { Poll(); });
}

// Replaces the whole list. The manifest and active base address already in use stay as they are
// until the next Initialize.
void AssetPackManager::SetBaseUrls(std::vector<std::string> urls) {
    baseUrls_.clear();
    for (auto& url : urls) {
        if (!IsHttpUrl(url)) {
            Console::Error("Asset pack address refused (scheme \"" + UrlScheme(url) +
                           "\"): only http and https");
            continue;
        }
        // Request addresses are built as base + "/" + path, so a trailing slash would be doubled.
        // A base ending in "/b//" is stored ending in "/b".
        while (!url.empty() && url.back() == '/') {
            url.pop_back();
        }
        baseUrls_.push_back(std::move(url));
    }
}

// The deadline is on the realtimeSinceStartup clock, the same one Poll reads. A 10 s wait added at
// 5.0 fires in the first Poll at or after 15.0.
std::shared_ptr<AssetPackManager::Wait> AssetPackManager::AddWait(double seconds,
                                                                  std::function<void()> onTimeout) {
    auto w = std::make_shared<Wait>(Wait{Time::realtimeSinceStartup() + seconds, std::move(onTimeout)});
    waits_.push_back(w);
    return w;
}

// A null or already removed wait matches nothing, so callers need not check first.
void AssetPackManager::RemoveWait(const std::shared_ptr<Wait>& w) {
    waits_.erase(std::remove(waits_.begin(), waits_.end(), w), waits_.end());
}

void AssetPackManager::Poll() {
    double now = Time::realtimeSinceStartup();
    // The due waits are collected before any action runs, because actions add and remove entries
    // in waits_ and would invalidate the loop above.
    std::vector<std::shared_ptr<Wait>> due;
    for (const auto& w : waits_) {
        if (now >= w->deadline) {
            due.push_back(w);
        }
    }
    // A local copy of the flag, as an action may destroy the manager and alive_ with it.
    auto alive = alive_;
    for (const auto& w : due) {
        if (!*alive) {
            return;
        }
        // Removed before its action runs, so the same wait cannot fire again in a later Poll.
        RemoveWait(w);
        // Moving the callback out lets its captures go when this pass is over, even if something
        // still holds the wait.
        auto action = std::move(w->onTimeout);
        if (action) {
            action();
        }
    }
}

// Drops the previous manifest at once, so until the new one arrives the manager counts as not
// initialized. Packs in loaded_ are kept and still served.
Promise<> AssetPackManager::Initialize() {
    initialized_ = false;
    activeBase_.clear();
    manifest_.clear();
    Promise<> result;
    if (baseUrls_.empty()) {
        result.Reject(InvalidOperationException("no asset pack base address"));
        return result;
    }
    TryManifest(0, std::make_shared<std::vector<std::string>>(), result);
    return result;
}

// Tries one address and, on failure, calls itself with index + 1, adding a line to the shared
// failures list. Past the last address it rejects with all the lines joined, for example "no asset
// pack manifest: A HTTP 503; B timed out;".
void AssetPackManager::TryManifest(std::size_t index, std::shared_ptr<std::vector<std::string>> failures,
                                   Promise<> result) {
    if (index >= baseUrls_.size()) {
        std::string text = "no asset pack manifest:";
        bool allTimedOut = true;
        for (const auto& f : *failures) {
            text += " " + f + ";";
            // The result is a TimeoutException only if every address timed out; one HTTP 503 among
            // them makes it an IOException. The test looks for the words "timed out", so the lines
            // added below must keep that wording.
            allTimedOut = allTimedOut && f.find("timed out") != std::string::npos;
        }
        Console::Error(text);
        if (allTimedOut) {
            result.Reject(TimeoutException(text));
        } else {
            result.Reject(IOException(text));
        }
        return;
    }
    // A copy, since SetBaseUrls may replace the list before the reply or the time-out comes.
    const std::string base = baseUrls_[index];
    HttpRequest request;
    request.url = base + "/manifest.json";
    request.timeoutSeconds = options_.manifestTimeoutSeconds;
    request.maxResponseBytes = options_.maxManifestBytes;
    auto reply = http_.Send(request);
    // Shared by the time-out and the reply handlers so that just one of them moves on to the next
    // address. It is set before Cancel, in case cancelling settles the reply and runs its
    // handlers.
    auto timedOut = std::make_shared<bool>(false);
    auto alive = alive_;
    auto wait =
        AddWait(options_.manifestTimeoutSeconds, [this, timedOut, reply, base, index, failures, result] {
            *timedOut = true;
            http_.Cancel(reply);
            failures->push_back(base + " timed out");
            TryManifest(index + 1, failures, result);
        });
    // The wait's callback holds the reply, and the reply's handlers need the wait. Holding it
    // weakly here keeps the two from owning each other.
    std::weak_ptr<Wait> weakWait = wait;
    auto next = [this, base, index, failures, result](const std::string& problem) {
        failures->push_back(base + " " + problem);
        TryManifest(index + 1, failures, result);
    };
    reply.Then(
        [this, alive, timedOut, weakWait, base, next, result](const HttpResponse& r) {
            if (!*alive || *timedOut) {
                return;
            }
            RemoveWait(weakWait.lock());
            // A time-out reported by the HTTP client gets the same words as one from the wait, so
            // that it counts towards allTimedOut.
            if (r.isTimeout()) {
                next("timed out");
                return;
            }
            if (auto problem = ReplyProblem(r); !problem.empty()) {
                next(problem);
                return;
            }
            // With exceptions turned off, bad JSON comes back as a discarded value instead of
            // being thrown.
            auto json = nlohmann::json::parse(r.body, nullptr, false);
            if (json.is_discarded() || !json.is_object()) {
                next("manifest is not a JSON object");
                return;
            }
            std::map<std::string, std::string> manifest;
            for (auto it = json.begin(); it != json.end(); ++it) {
                // The cap counts accepted entries; refused ones do not use it up.
                if (manifest.size() >= options_.maxManifestEntries) {
                    Console::Error("Asset pack manifest over " + std::to_string(options_.maxManifestEntries) +
                                   " entries: the rest is ignored");
                    break;
                }
                if (!PathValidator::IsValid(it.key())) {
                    Console::Error("Asset pack manifest: invalid pack name refused: \"" + it.key() + "\"");
                    continue;
                }
                // Accepts a string or a whole number, so 3 becomes "3" and is cached under "@3".
                // For other JSON types it stays empty and goes through the same segment check.
                std::string version;
                if (it.value().is_string()) {
                    version = it.value().get<std::string>();
                } else if (it.value().is_number_integer()) {
                    version = std::to_string(it.value().get<long long>());
                }
                if (!PathValidator::IsValidSegment(version)) {
                    Console::Error("Asset pack manifest: invalid version of " + it.key() + " refused");
                    continue;
                }
                manifest.emplace(it.key(), version);
            }
            // State is complete before Resolve, so a handler run by it can call GetPack straight
            // away.
            manifest_ = std::move(manifest);
            activeBase_ = base;
            initialized_ = true;
            result.Resolve();
        },
        [alive, timedOut, weakWait, this, next](const std::exception_ptr& e) {
            if (!*alive || *timedOut) {
                return;
            }
            RemoveWait(weakWait.lock());
            next(DescribeException(e));
        });
}

std::optional<std::string> AssetPackManager::VersionOf(const std::string& packName) const {
    auto it = manifest_.find(packName);
    if (it == manifest_.end()) {
        return std::nullopt;
    }
    return it->second;
}

fs::path AssetPackManager::CachePath(const std::string& name, const std::string& version) const {
    // "@" is not a name character, so a version folder can never be mistaken for a pack's own folder.
    return options_.cacheDir / name / ("@" + version);
}

// The name is validated before it is joined to a path. The error_code overload turns a file system
// error into false instead of an exception.
bool AssetPackManager::IsShipped(const std::string& packName) const {
    std::error_code ec;
    return PathValidator::IsValid(packName) && !options_.shippedDir.empty() &&
           fs::is_regular_file(options_.shippedDir / packName / "index.json", ec);
}

// Shipped packs count even when preferShipped is off. Otherwise the manifest must list the pack,
// so the answer is false before Initialize. Finding index.json is enough, as a version folder is
// renamed into place with its files already written.
bool AssetPackManager::IsCached(const std::string& packName) const {
    if (!PathValidator::IsValid(packName)) {
        return false;
    }
    if (IsShipped(packName)) {
        return true;
    }
    auto version = VersionOf(packName);
    std::error_code ec;
    return version && !options_.cacheDir.empty() &&
           fs::is_regular_file(CachePath(packName, *version) / "index.json", ec);
}

// Returns null when the index is missing, unreadable or over maxIndexBytes, and throws when
// ParseIndex refuses it. Callers treat the two differently. Asset files are not checked here.
std::shared_ptr<AssetPack> AssetPackManager::OpenFolder(const std::string& name, const std::string& version,
                                                        const fs::path& root, bool shipped) const {
    auto index = ReadFile(root / "index.json", options_.maxIndexBytes);
    if (!index) {
        return nullptr;
    }
    auto files = AssetPack::ParseIndex(*index, options_.maxAssetsPerPack);
    return std::make_shared<AssetPack>(name, version, root, std::move(files), shipped, types_);
}

// Sources are tried in a fixed order, and the promise comes back already settled unless a download
// is needed. A loaded pack wins even if the manifest now names another version, until Unload
// forgets it.
Promise<std::shared_ptr<AssetPack>> AssetPackManager::GetPack(const std::string& packName, bool localOnly) {
    using Result = Promise<std::shared_ptr<AssetPack>>;
    if (!PathValidator::IsValid(packName)) {
        Console::Error("Asset pack name refused: \"" + packName + "\"");
        return Result::Rejected(ArgumentException("invalid asset pack name \"" + packName + "\""));
    }
    if (auto it = loaded_.find(packName); it != loaded_.end()) {
        return Result::Resolved(it->second);
    }
    auto version = VersionOf(packName);
    bool shipped = IsShipped(packName);
    // A shipped pack serves when preferred, and whenever there is nothing else to use.
    if (shipped && (options_.preferShipped || !initialized_ || !version)) {
        try {
            auto pack = OpenFolder(packName, "shipped", options_.shippedDir / packName, true);
            if (pack) {
                loaded_[packName] = pack;
                return Result::Resolved(pack);
            }
        } catch (...) {
            Console::Error("Shipped asset pack " + packName +
                           " is broken: " + DescribeException(std::current_exception()));
            // With no manifest version to fall back on, the error in the shipped pack is the
            // answer. Otherwise control goes on to the cache and the download.
            if (!initialized_ || !version) {
                return Result::Rejected(std::current_exception());
            }
        }
    }
    if (!initialized_) {
        return Result::Rejected(InvalidOperationException("asset pack manager is not initialized"));
    }
    if (!version) {
        return Result::Rejected(KeyNotFoundException("no asset pack " + packName + " in the manifest"));
    }
    if (!options_.cacheDir.empty()) {
        fs::path cached = CachePath(packName, *version);
        try {
            if (auto pack = OpenFolder(packName, *version, cached, false)) {
                loaded_[packName] = pack;
                return Result::Resolved(pack);
            }
        } catch (...) {
            Console::Error("Cached asset pack " + packName +
                           " is broken and is fetched again: " + DescribeException(std::current_exception()));
            std::error_code ec;
            // The broken copy is deleted so that IsCached stops reporting it.
            fs::remove_all(cached, ec);
        }
    }
    if (localOnly) {
        return Result::Rejected(KeyNotFoundException("asset pack " + packName + " is not in the cache"));
    }
    // Later callers get the same promise, so one download settles them together.
    if (auto it = inFlight_.find(packName); it != inFlight_.end()) {
        return it->second->result;
    }
    Result result;
    StartDownload(packName, *version, result);
    return result;
}

// Fetches and checks the index, then leaves the files to FetchFiles. Failures are reported through
// result and never thrown to GetPack.
void AssetPackManager::StartDownload(const std::string& name, const std::string& version,
                                     Promise<std::shared_ptr<AssetPack>> result) {
    auto d = std::make_shared<Download>();
    d->name = name;
    d->version = version;
    d->base = activeBase_;
    d->result = result;
    // Registered before the first possible failure, because FailDownload is what takes the entry
    // out again.
    inFlight_[name] = d;
    if (options_.cacheDir.empty()) {
        FailDownload(d, std::make_exception_ptr(InvalidOperationException("no asset pack cache folder")));
        return;
    }
    // The process id and a counter keep names apart, as in "@tmp-4242-0" and then "@tmp-4242-1".
    // The folder is created only once the index has been accepted.
    d->temp =
        options_.cacheDir / (kTempPrefix + std::to_string(::getpid()) + "-" + std::to_string(nextTemp_++));
    auto alive = alive_;
    // One wait covers the whole download, while each request also has its own limit. A file
    // requested at 50 s with a 60 s limit could run to 110 s, but this wait ends the pack at 60 s.
    d->wait = AddWait(options_.packTimeoutSeconds, [this, d] {
        d->wait = nullptr;
        FailDownload(
            d, std::make_exception_ptr(TimeoutException("asset pack " + d->name + ": timed out after " +
                                                        std::to_string(options_.packTimeoutSeconds) + " s")));
    });
    HttpRequest request;
    request.url = d->base + "/" + name + "/index.json";
    request.timeoutSeconds = options_.packTimeoutSeconds;
    request.maxResponseBytes = options_.maxIndexBytes;
    auto reply = http_.Send(request);
    d->requests.push_back(reply);
    reply.Then(
        [this, alive, d](const HttpResponse& r) {
            if (!*alive || d->over) {
                return;
            }
            if (!ReplyProblem(r).empty()) {
                FailDownload(d, ReplyFailure("asset pack " + d->name + " index", r));
                return;
            }
            // Parsed before anything is written, so an index that is refused leaves nothing on
            // disk.
            try {
                d->files = AssetPack::ParseIndex(r.body, options_.maxAssetsPerPack);
            } catch (...) {
                Console::Error("Asset pack " + d->name +
                               " refused: " + DescribeException(std::current_exception()));
                FailDownload(d, std::current_exception());
                return;
            }
            std::error_code ec;
            fs::create_directories(d->temp, ec);
            if (ec || !WriteFile(d->temp / "index.json", r.body)) {
                FailDownload(d, std::make_exception_ptr(IOException("cannot write asset pack " + d->name)));
                return;
            }
            d->bytes = r.body.size();
            FetchFiles(d);
        },
        [this, alive, d](const std::exception_ptr& e) {
            if (!*alive || d->over) {
                return;
            }
            FailDownload(d, e);
        });
}

// Sends the requests for all files without waiting in between; replies may come in any order. An
// index with no files finishes at once.
void AssetPackManager::FetchFiles(const std::shared_ptr<Download>& d) {
    // Set to the full count before the first request, so a reply that comes early cannot bring it
    // to zero while others are still unsent.
    d->remaining = d->files.size();
    if (d->remaining == 0) {
        FinishDownload(d);
        return;
    }
    auto alive = alive_;
    // Copy: a failure ends the download and may clear the list while we iterate.
    auto files = d->files;
    for (const auto& [asset, file] : files) {
        if (d->over) {
            return;
        }
        HttpRequest request;
        request.url = d->base + "/" + d->name + "/" + file;
        request.timeoutSeconds = options_.packTimeoutSeconds;
        request.maxResponseBytes = options_.maxAssetBytes;
        auto reply = http_.Send(request);
        d->requests.push_back(reply);
        reply.Then(
            [this, alive, d, file](const HttpResponse& r) {
                if (!*alive || d->over) {
                    return;
                }
                if (!ReplyProblem(r).empty()) {
                    FailDownload(d, ReplyFailure("asset pack " + d->name + " file " + file, r));
                    return;
                }
                d->bytes += r.body.size();
                // Checked as each body arrives and before it is written. A total exactly equal to
                // the cap passes.
                if (d->bytes > options_.maxPackBytes) {
                    FailDownload(d, std::make_exception_ptr(
                                        IOException("asset pack " + d->name + " is over the size cap of " +
                                                    std::to_string(options_.maxPackBytes) + " bytes")));
                    return;
                }
                PathValidator::Require(file);
                if (!WriteFile(d->temp / file, r.body)) {
                    FailDownload(d,
                                 std::make_exception_ptr(IOException("cannot write asset pack " + d->name)));
                    return;
                }
                if (--d->remaining == 0) {
                    FinishDownload(d);
                }
            },
            [this, alive, d](const std::exception_ptr& e) {
                if (!*alive || d->over) {
                    return;
                }
                FailDownload(d, e);
            });
    }
}

// Moves the finished temporary folder to its version folder, then opens it from there like any
// cached pack. The promise is settled last on each path.
void AssetPackManager::FinishDownload(const std::shared_ptr<Download>& d) {
    d->over = true;
    if (d->wait) {
        RemoveWait(d->wait);
        d->wait = nullptr;
    }
    inFlight_.erase(d->name);
    fs::path target = CachePath(d->name, d->version);
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    // A folder cannot be renamed onto one that has contents, so an earlier copy of this version
    // must go first.
    fs::remove_all(target, ec);
    // Each call overwrites ec, so the test below sees the result of the rename alone. A failed
    // step before it shows up as a failed rename.
    fs::rename(d->temp, target, ec);
    if (ec) {
        fs::remove_all(d->temp, ec);
        d->result.Reject(IOException("cannot store asset pack " + d->name));
        return;
    }
    // Older versions of the pack are of no further use.
    for (const auto& entry : fs::directory_iterator(target.parent_path(), ec)) {
        auto leaf = entry.path().filename().string();
        // Packs can nest: "c1" keeps "c1/@v1" beside the folder of "c1/menus". Testing for "@"
        // removes old versions of this pack and leaves the nested pack alone.
        if (!leaf.empty() && leaf[0] == '@' && entry.path() != target) {
            std::error_code ignore;
            fs::remove_all(entry.path(), ignore);
        }
    }
    std::shared_ptr<AssetPack> pack;
    try {
        pack = OpenFolder(d->name, d->version, target, false);
    } catch (...) {
        d->result.Reject(std::current_exception());
        return;
    }
    if (!pack) {
        d->result.Reject(IOException("cannot read asset pack " + d->name));
        return;
    }
    // Stored before Resolve, so a handler that asks for the pack again gets this object.
    loaded_[d->name] = pack;
    d->result.Resolve(pack);
}

// Ends a download for whatever reason and cleans up after it. Later calls for the same download do
// nothing, so the first failure is the one reported.
void AssetPackManager::FailDownload(const std::shared_ptr<Download>& d, std::exception_ptr failure) {
    if (d->over) {
        return;
    }
    // Set before the requests are cancelled: if cancelling runs their handlers, they see it and
    // return.
    d->over = true;
    if (d->wait) {
        RemoveWait(d->wait);
        d->wait = nullptr;
    }
    for (const auto& r : d->requests) {
        http_.Cancel(r);
    }
    d->requests.clear();
    // Empty when the download failed for lack of a cache folder, before a temporary path was
    // chosen.
    if (!d->temp.empty()) {
        std::error_code ec;
        fs::remove_all(d->temp, ec);
    }
    inFlight_.erase(d->name);
    Console::Error("Asset pack " + d->name + " not fetched: " + DescribeException(failure));
    // Rejected after the entry has left inFlight_, so a handler that calls GetPack again starts a
    // new download instead of getting this rejected promise.
    d->result.Reject(std::move(failure));
}

std::shared_ptr<AssetPack> AssetPackManager::LoadedPack(const std::string& packName) const {
    auto it = loaded_.find(packName);
    return it == loaded_.end() ? nullptr : it->second;
}

bool AssetPackManager::Unload(const std::string& packName) {
    auto it = loaded_.find(packName);
    if (it == loaded_.end()) {
        return false;
    }
    // Others may still hold the pack, so dropping the manager's pointer would not be enough to
    // make it let go of its assets.
    it->second->UnloadAssets();
    loaded_.erase(it);
    return true;
}

void AssetPackManager::UnloadAll() {
    for (auto& [name, pack] : loaded_) {
        pack->UnloadAssets();
    }
    loaded_.clear();
}

// Empties the cache folder but keeps the folder itself. Packs in loaded_ stay loaded.
void AssetPackManager::ClearCache() {
    std::error_code ec;
    if (options_.cacheDir.empty() || !fs::is_directory(options_.cacheDir, ec)) {
        return;
    }
    for (const auto& entry : fs::directory_iterator(options_.cacheDir, ec)) {
        // A separate code for each entry, so one that cannot be deleted does not stop the rest.
        std::error_code ignore;
        fs::remove_all(entry.path(), ignore);
    }
}

}  // namespace Tovu::Engine
