/*
 * Loads asset packs through one process-wide loader whose settings come from a built-in resource.
 * Initialize builds an AssetPackManager from those settings and the AssetLoaderEnvironment, so
 * SetEnvironment has to come first; the static pack calls then reach that manager through
 * Instance. The manager, the promise of the running initialisation and the initialised flag change
 * together, and Dispose clears all three. Handlers of an earlier manager may still fire after a
 * replacement, so they compare managers before touching that state.
 */
#include "server/assets/AssetLoader.h"

#include "engine/data/Json.h"
#include "server/analytics/TechSteps.h"

namespace Tovu::Assets {

using Core::Error::TovuException;
using Core::Logger::TovuLogger;
using Engine::AssetPack;
using Engine::Promise;

namespace {

AssetLoaderEnvironment& Env() {
    static AssetLoaderEnvironment env;
    return env;
}

std::shared_ptr<AssetLoader>& Shared() {
    static std::shared_ptr<AssetLoader> instance;
    return instance;
}

// A setting that is missing or of the wrong type keeps its default, so a file may list only what
// it changes.
void ReadLoader(AssetLoader& loader, const Engine::JsonValue& json) {
    if (auto it = json.find("manifestTimeout"); it != json.end() && it->is_number()) {
        loader.manifestTimeout = it->get<int>();
    }
    if (auto it = json.find("bundlesTimeout"); it != json.end() && it->is_number()) {
        loader.bundlesTimeout = it->get<int>();
    }
    auto config = json.find("assetLoaderConfig");
    if (config == json.end() || !config->is_object()) {
        return;
    }
    AssetLoaderConfig& c = loader.assetLoaderConfig;
    if (auto it = config->find("environment"); it != config->end() && it->is_number_integer()) {
        int value = it->get<int>();
        // Checked before the cast, which would accept any number: 3 is taken, while 4 or -1 leaves
        // the default in place.
        if (value >= 0 && value <= 3) {
            c.environment = static_cast<Environment>(value);
        }
    }
    if (auto it = config->find("url"); it != config->end() && it->is_string()) {
        c.url = it->get<std::string>();
    }
    auto flag = [&](const char* name, bool& field) {
        if (auto it = config->find(name); it != config->end() && it->is_boolean()) {
            field = it->get<bool>();
        }
    };
    flag("clearCacheOnInit", c.clearCacheOnInit);
    flag("useLocalBundles", c.useLocalBundles);
    flag("useInProjectBundles", c.useInProjectBundles);
    flag("forceLocalUrl", c.forceLocalUrl);
}

// Where a failure was raised, in place of a stack trace.
std::string CallSite(const char* method) {
    return std::string("  at ") + AssetLoader::kFullTypeName + "." + method;
}

}  // namespace

void AssetLoader::RegisterAssetType(Engine::AssetTypeRegistry& registry) {
    registry.Register(
        kTypeName, [] { return std::make_shared<AssetLoader>(); },
        [](Engine::Object& asset, const Engine::JsonValue& json) {
            ReadLoader(static_cast<AssetLoader&>(asset), json);
        });
}

// Takes effect at the next Initialize, which is where the environment is read to build a manager.
void AssetLoader::SetEnvironment(AssetLoaderEnvironment environment) {
    Env() = std::move(environment);
}
const AssetLoaderEnvironment& AssetLoader::environment() {
    return Env();
}

// Never returns null. When the resource cannot be loaded, a loader with default settings takes its
// place and is kept, so the load is not tried again until after Shutdown.
std::shared_ptr<AssetLoader> AssetLoader::Instance() {
    auto& instance = Shared();
    if (!instance) {
        instance = Engine::AssetDatabase::Shared().Load<AssetLoader>(Path);
        if (!instance) {
            TovuLogger::Error("No built-in AssetLoader resource: using the default settings");
            instance = std::make_shared<AssetLoader>();
        }
    }
    return instance;
}

void AssetLoader::Shutdown() {
    if (Shared()) {
        // Disposed explicitly before the reference is dropped, so a caller waiting for an
        // initialisation is rejected even if someone else still holds the loader.
        Shared()->Dispose();
    }
    Shared().reset();
}

// Without the force flag, a finished loader resolves at once. After a failed attempt the manager
// is still set but is neither initialised nor pending, so a plain call falls through and starts
// again. With the flag, whatever exists is released and rebuilt.
Promise<> AssetLoader::Initialize(bool forceReInitialize, const std::string& url) {
    Analytics::TechSteps::Send(kFullTypeName, "Init");
    TovuLogger::Breadcrumb(std::string(), std::string("AssetLoader"), std::string("Initialize"));
    if (manager_ && !forceReInitialize) {
        if (initialised_) {
            return Promise<>::Resolved();
        }
        // A second caller during the fetch waits for the same outcome rather than orphaning the first.
        if (initializing_ && initializing_->IsPending()) {
            return *initializing_;
        }
    }
    Dispose();

    const AssetLoaderEnvironment& env = Env();
    Promise<> result;
    // By now the previous manager has been released, so this failure leaves the loader without
    // one.
    if (env.http == nullptr) {
        result.Reject(TovuException(kInitError, std::make_exception_ptr(Engine::InvalidOperationException(
                                                    "the asset loader has no HTTP client"))));
        return result;
    }
    Engine::AssetPackManagerOptions options;
    options.cacheDir = env.cacheDir;
    options.shippedDir = env.shippedDir;
    options.manifestTimeoutSeconds = manifestTimeout;
    options.packTimeoutSeconds = bundlesTimeout;
    options.preferShipped = true;
    auto manager = std::make_shared<Engine::AssetPackManager>(*env.http, options, env.types);
    if (env.engine != nullptr) {
        manager->Install(*env.engine);
    }
    // The caller's address wins unless it is empty or the settings force the local one.
    std::string address = (url.empty() || assetLoaderConfig.ForceLocalUrl()) ? assetLoaderConfig.URL() : url;
    manager->SetBaseUrls({address});
    bundlesUri_ = address;
    // Stored before the manager starts, because a handler that runs at once compares its manager
    // with manager_ and would otherwise take itself for outdated and reject.
    manager_ = manager;
    initializing_ = result;

    // A weak handle, so that the handlers do not keep a replaced manager alive.
    std::weak_ptr<Engine::AssetPackManager> weak = manager;
    // The loader is a process-wide asset: `this` outlives the manager it owns, and a handler of a replaced
    // manager is told apart by the weak handle.
    manager->Initialize().Then(
        [this, weak, result] {
            // Dispose may already have rejected this promise; a late outcome is then dropped.
            if (!result.IsPending()) {
                return;
            }
            auto current = weak.lock();
            if (!current || current != manager_) {
                result.Reject(TovuException(kInitError));
                return;
            }
            // Set before resolving, since code waiting on the promise may ask for a bundle
            // straight away and GetBundle refuses until the loader is initialised.
            initialised_ = true;
            Analytics::TechSteps::Send(kFullTypeName, "Init success");
            result.ReportProgress(100);
            result.Resolve();
        },
        [this, weak, result](const std::exception_ptr& e) {
            if (!result.IsPending()) {
                return;
            }
            auto current = weak.lock();
            // A late failure of a replaced manager must not clear the flag of the manager that
            // took its place.
            if (current && current == manager_) {
                initialised_ = false;
            }
            Analytics::TechSteps::Send(kFullTypeName, "Init failure");
            result.Reject(TovuException(kInitError, e));
        });
    return result;
}

// Both members are moved into locals and the state is cleared before the waiting caller is
// rejected. That caller's handler may call Initialize again, and must then find an empty loader.
// Calling this with nothing held changes nothing.
void AssetLoader::Dispose() {
    auto old = std::move(manager_);
    manager_ = nullptr;
    initialised_ = false;
    auto pending = std::move(initializing_);
    // Moving out of an optional leaves it engaged, so it has to be emptied explicitly.
    initializing_.reset();
    old.reset();
    // An initialisation cut short by a new one or by Dispose must not leave its caller waiting.
    if (pending && pending->IsPending()) {
        pending->Reject(TovuException(kInitError, std::make_exception_ptr(Engine::OperationCanceledException(
                                                      "the asset loader was released"))));
    }
}

bool AssetLoader::CheckAssetName(const std::string& assetName) {
    if (Engine::PathValidator::IsValid(assetName)) {
        return true;
    }
    TovuLogger::Error("Asset name refused: \"" + assetName + "\"");
    return false;
}

// Does not start an initialisation itself: before one has succeeded the result is a
// kNotInitialized rejection. Later failures are wrapped with the bundle's name and the call site,
// and the original exception is kept as the cause.
Promise<std::shared_ptr<AssetPack>> AssetLoader::GetBundle(const std::string& bundleId, bool useLocal) {
    using Result = Promise<std::shared_ptr<AssetPack>>;
    auto loader = Instance();
    if (!loader->Initialized()) {
        return Result::Rejected(TovuException(kNotInitialized));
    }
    if (!Engine::PathValidator::IsValid(bundleId)) {
        TovuLogger::Error("Asset pack name refused: \"" + bundleId + "\"");
    }
    return loader->manager_->GetPack(bundleId, useLocal)
        .Then(
            [bundleId](const std::shared_ptr<AssetPack>& pack) {
                TovuLogger::Log(bundleId + " loaded from abm");
                return pack;
            },
            [bundleId](const std::exception_ptr& e) {
                // Returns a rejected promise because a plain value from a failure handler would
                // turn the failure into a success.
                return Result::Rejected(TovuException(
                    "<b>Can't find bundle with " + bundleId + "</b>\n" + CallSite("GetBundle"), e));
            });
}

Promise<> AssetLoader::LoadBundle(const std::string& bundleId) {
    return GetBundle(bundleId, false).Then([](const std::shared_ptr<AssetPack>&) {});
}

void AssetLoader::UnloadBundle(const std::string& bundleId) {
    auto loader = Instance();
    // Asks only for a manager, not for a finished initialisation, and does nothing when there is
    // none.
    if (loader->manager_) {
        loader->manager_->Unload(bundleId);
    }
}

bool AssetLoader::IsBundleCached(const std::string& bundleId) {
    auto loader = Instance();
    // The order matters: the manager is touched only once the loader is initialised. Before that,
    // every bundle counts as not cached.
    return loader->Initialized() && loader->manager_->IsCached(bundleId);
}

Promise<bool> AssetLoader::HasAsset(const std::string& assetName, const std::string& bundleId,
                                    bool allowDownload) {
    // A bundle that is not cached gives a rejection, not false, so "unknown" stays distinct from
    // "not in the pack". An uninitialised loader also ends here with kNotCached; with downloads
    // allowed it gets kNotInitialized from GetBundle.
    if (!allowDownload && !IsBundleCached(bundleId)) {
        return Promise<bool>::Rejected(TovuException(kNotCached));
    }
    return GetBundle(bundleId, false).Then([assetName](const std::shared_ptr<AssetPack>& pack) {
        // A refused name gives false without the pack being asked.
        return CheckAssetName(assetName) && pack->Contains(assetName);
    });
}

}  // namespace Tovu::Assets
