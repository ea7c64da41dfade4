#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/async/Promise.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/net/HttpClient.h"
#include "engine/packs/AssetPack.h"

namespace Tovu::Engine {

struct AssetPackManagerOptions {
    // Where downloaded packs are kept across starts: <cacheDir>/<pack name>/@<version>/.
    std::filesystem::path cacheDir;
    // Packs that came with the game: <shippedDir>/<pack name>/index.json. Empty for none.
    std::filesystem::path shippedDir;
    double manifestTimeoutSeconds = 10;
    double packTimeoutSeconds = 60;
    bool preferShipped = true;
    std::size_t maxManifestBytes = 1 << 20;
    std::size_t maxIndexBytes = 256 << 10;
    std::size_t maxAssetBytes = 16 << 20;
    std::size_t maxPackBytes = 64 << 20;
    std::size_t maxAssetsPerPack = 1024;
    std::size_t maxManifestEntries = 4096;
};

// Downloadable asset packs. The server side is a folder of packs under a base address:
//   <base>/manifest.json                  {"<pack name>": "<version>", ...}
//   <base>/<pack name>/index.json         the pack's index (see AssetPack)
//   <base>/<pack name>/<file>             each file the index lists
// Initialize fetches the manifest, trying the base addresses in order (each within the manifest time-out);
// the first that answers with a manifest is used for every pack. GetPack gives a loaded pack, else a shipped
// one (when preferred), else the download cache's copy of the manifest's version, else downloads it (all its
// files within the pack time-out) into the cache. A download is written to a temporary folder and renamed
// into place only when whole, so a broken download never shows in the cache; older versions of the pack are
// removed then. Every pack, asset and file name from outside passes PathValidator before it becomes a path
// or an address; only http and https base addresses are used. Main thread; time-outs are checked by Poll,
// once a frame (see Install).
class AssetPackManager {
public:
    AssetPackManager(HttpClient& http, AssetPackManagerOptions options,
                     AssetTypeRegistry* types = &AssetTypeRegistry::Shared());
    ~AssetPackManager();
    AssetPackManager(const AssetPackManager&) = delete;
    AssetPackManager& operator=(const AssetPackManager&) = delete;

    // Addresses that are not http or https are dropped with an error line. Trailing "/" are trimmed.
    void SetBaseUrls(std::vector<std::string> urls);
    const std::vector<std::string>& baseUrls() const { return baseUrls_; }
    void set_manifestTimeoutSeconds(double s) { options_.manifestTimeoutSeconds = s; }
    void set_packTimeoutSeconds(double s) { options_.packTimeoutSeconds = s; }
    void set_preferShipped(bool on) { options_.preferShipped = on; }
    const AssetPackManagerOptions& options() const { return options_; }

    // Fetches the manifest. Rejects (TimeoutException or IOException naming each address's failure) when no
    // base address gives one. Entries whose name or version is not a valid path are skipped with an error.
    Promise<> Initialize();
    bool initialized() const { return initialized_; }
    // The base address whose manifest is in use; empty before.
    const std::string& activeBaseUrl() const { return activeBase_; }
    std::optional<std::string> VersionOf(const std::string& packName) const;
    const std::map<std::string, std::string>& manifest() const { return manifest_; }

    // The manifest's version of the pack is in the download cache (or the pack is shipped with the game).
    bool IsCached(const std::string& packName) const;
    bool IsShipped(const std::string& packName) const;

    // The pack, loaded. With localOnly nothing is downloaded. Rejects with ArgumentException for an invalid
    // name, InvalidOperationException before Initialize, KeyNotFoundException for a pack the manifest does
    // not list (and that is not shipped), TimeoutException after the pack time-out, IOException or
    // FormatException for a download or index that is not sound. Requests for a pack already on its way
    // share its download.
    Promise<std::shared_ptr<AssetPack>> GetPack(const std::string& packName, bool localOnly = false);
    std::shared_ptr<AssetPack> LoadedPack(const std::string& packName) const;
    // Forgets the loaded pack and the assets it made (holders of an asset keep theirs). False when it was
    // not loaded.
    bool Unload(const std::string& packName);
    void UnloadAll();
    // Removes every cached download.
    void ClearCache();

    // Ends the waits whose time is up. Call once a frame.
    void Poll();
    // Polls the manager once a frame in the HTTP phase; the manager removes it when destroyed.
    void Install(Engine& engine);

private:
    struct Download;
    void TryManifest(std::size_t index, std::shared_ptr<std::vector<std::string>> failures, Promise<> result);
    std::shared_ptr<AssetPack> OpenFolder(const std::string& name, const std::string& version,
                                          const std::filesystem::path& root, bool shipped) const;
    std::filesystem::path CachePath(const std::string& name, const std::string& version) const;
    void StartDownload(const std::string& name, const std::string& version,
                       Promise<std::shared_ptr<AssetPack>> result);
    void FailDownload(const std::shared_ptr<Download>& d, std::exception_ptr failure);
    void FetchFiles(const std::shared_ptr<Download>& d);
    void FinishDownload(const std::shared_ptr<Download>& d);

    HttpClient& http_;
    AssetPackManagerOptions options_;
    AssetTypeRegistry* types_;
    std::vector<std::string> baseUrls_;
    std::string activeBase_;
    std::map<std::string, std::string> manifest_;
    bool initialized_ = false;
    std::map<std::string, std::shared_ptr<AssetPack>> loaded_;
    std::map<std::string, std::shared_ptr<Download>> inFlight_;

    struct Wait {
        double deadline;
        std::function<void()> onTimeout;
    };
    std::vector<std::shared_ptr<Wait>> waits_;
    std::shared_ptr<Wait> AddWait(double seconds, std::function<void()> onTimeout);
    void RemoveWait(const std::shared_ptr<Wait>& w);

    Engine* engine_ = nullptr;
    Engine::HandlerId pollerId_ = 0;
    std::size_t nextTemp_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tovu::Engine
