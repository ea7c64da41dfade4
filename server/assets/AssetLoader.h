#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/logger/TovuException.h"
#include "core/logger/TovuLogger.h"
#include "engine/async/Promise.h"
#include "engine/async/Routine.h"
#include "engine/base/Object.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/PathValidator.h"
#include "engine/net/HttpClient.h"
#include "engine/packs/AssetPackManager.h"
#include "engine/scene/RoutineRunner.h"
#include "server/assets/AssetLoaderConfig.h"

namespace Tovu::Assets {

// What the loader needs from the running application to make its pack manager: the HTTP client, the
// download cache folder, the folder of packs shipped with the game, and the engine whose frames poll the
// manager's time-outs. The app sets it once at start; tests set their own.
struct AssetLoaderEnvironment {
    Engine::HttpClient* http = nullptr;
    std::filesystem::path cacheDir;
    std::filesystem::path shippedDir;
    Engine::Engine* engine = nullptr;
    Engine::AssetTypeRegistry* types = &Engine::AssetTypeRegistry::Shared();
};

// The one gateway to downloadable asset packs and to built-in resources: it owns the pack manager and turns
// its outcomes into promises. A data asset, read from the built-in resource "AssetLoader":
//
//     {"$type": "AssetLoader", "manifestTimeout": 10, "bundlesTimeout": 60,
//      "assetLoaderConfig": {"environment": 3, "url": "https://packs.example/bundles"}}
class AssetLoader : public Engine::Object {
public:
    static constexpr const char* Path = "AssetLoader";
    static constexpr const char* kTypeName = "AssetLoader";
    static constexpr const char* kFullTypeName = "Tovu.Assets.AssetLoader";
    static constexpr const char* kNotInitialized = "Asset loader is not initialized!";
    static constexpr const char* kInitError = "Error initializing ABM";
    static constexpr const char* kNotCached =
        "Bundle is not cached but HasAsset method doesn't allow downloading";

    AssetLoaderConfig assetLoaderConfig;
    int manifestTimeout = 10;
    int bundlesTimeout = 60;

    // Registers the "AssetLoader" kind with the registry (the app at start, tests in set-up).
    static void RegisterAssetType(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());
    static void SetEnvironment(AssetLoaderEnvironment environment);
    static const AssetLoaderEnvironment& environment();

    // The shared loader, from the built-in resource "AssetLoader" on first use (a default one, with an error
    // line, when the resource is missing).
    static std::shared_ptr<AssetLoader> Instance();
    // Forgets the shared loader, its pack manager going with it; the app calls it on the way out, while the
    // engine and the HTTP client the manager was made with still exist.
    static void Shutdown();
    // Tests: the same, between cases.
    static void ResetInstanceForTests() { Shutdown(); }

    // Fetches the pack list from `url` (the settings' url when empty or forced). Resolves at once when
    // already initialised and not forced; while an initialisation runs, a call without force gets its
    // promise. Rejects with TovuException "Error initializing ABM" (the cause inside) when no pack list
    // arrives.
    Engine::Promise<> Initialize(bool forceReInitialize, const std::string& url);
    const std::string& BundlesUri() const { return bundlesUri_; }
    const std::string& BaseUri() const { return assetLoaderConfig.url; }
    bool Initialized() const { return initialised_ && manager_ != nullptr; }
    void Dispose();
    Engine::AssetPackManager* manager() const { return manager_.get(); }

    static Engine::Promise<std::shared_ptr<Engine::AssetPack>> GetBundle(const std::string& bundleId,
                                                                         bool useLocal = false);
    static Engine::Promise<> LoadBundle(const std::string& bundleId);
    static void UnloadBundle(const std::string& bundleId);
    static bool IsBundleCached(const std::string& bundleId);
    static Engine::Promise<bool> HasAsset(const std::string& assetName, const std::string& bundleId,
                                          bool allowDownload);

    template <class T>
    static Engine::Promise<std::shared_ptr<T>> LoadAsset(const std::string& assetName,
                                                         const std::string& bundleId,
                                                         bool forceRemoteLoading = false) {
        (void)forceRemoteLoading;
        return GetBundle(bundleId, false)
            .Then([assetName, bundleId](const std::shared_ptr<Engine::AssetPack>& pack) {
                std::shared_ptr<T> asset;
                if (CheckAssetName(assetName) && pack->Contains(assetName)) {
                    asset = pack->LoadAsset<T>(assetName);
                }
                if (!asset) {
                    Core::Logger::TovuLogger::Error("can't find asset at " + assetName + " path and bundle " +
                                                    bundleId);
                }
                return asset;
            });
    }

    template <class T>
    static Engine::Promise<std::shared_ptr<T>> LoadAssetFromResources(const std::string& assetPath,
                                                                      bool async) {
        using Result = Engine::Promise<std::shared_ptr<T>>;
        if (!async) {
            return Result::Resolved(Engine::AssetDatabase::Shared().Load<T>(assetPath));
        }
        Result result;
        try {
            Engine::RoutineRunner::Start(LoadResourceRoutine<T>(assetPath, result));
        } catch (...) {
            result.Reject(std::current_exception());
        }
        return result;
    }

    template <class T>
    static std::shared_ptr<T> LoadLocalAsset(const std::string& /*assetName*/,
                                             const std::string& /*bundleId*/) {
        return nullptr;
    }

private:
    // False, with an error line, for a name that is not a valid pack path.
    static bool CheckAssetName(const std::string& assetName);

    // The resource is made at the next frame, so the caller's frame is never held up by it.
    template <class T>
    static Engine::Routine LoadResourceRoutine(std::string assetPath,
                                               Engine::Promise<std::shared_ptr<T>> result) {
        co_await Engine::NextFrame();
        std::shared_ptr<T> asset;
        try {
            asset = Engine::AssetDatabase::Shared().Load<T>(assetPath);
        } catch (...) {
            result.Reject(std::current_exception());
            co_return;
        }
        if (asset) {
            result.Resolve(asset);
        } else {
            result.Reject(Core::Error::TovuException("Can't find asset at path " + assetPath));
        }
    }

    std::shared_ptr<Engine::AssetPackManager> manager_;
    bool initialised_ = false;
    std::string bundlesUri_;
    std::optional<Engine::Promise<>> initializing_;
};

}  // namespace Tovu::Assets
