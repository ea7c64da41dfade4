#pragma once

#include <string>

#include "engine/base/Object.h"

namespace Tovu::Assets {

// Where the loader's environment points; shared with the API client's settings.
enum class Environment { LOCAL = 0, DEV = 1, TEST = 2, PRODUCTION = 3 };

// The settings of the asset loader, part of its resource file. The last three switches serve editor work
// only: in the game they always read false.
class AssetLoaderConfig {
public:
    Environment environment = Environment::PRODUCTION;
    // The base address used when none is given or when forceLocalUrl is set.
    std::string url;
    bool clearCacheOnInit = false;
    bool useLocalBundles = false;
    bool useInProjectBundles = false;
    bool forceLocalUrl = false;

    const std::string& URL() const { return url; }
    bool ForceLocalUrl() const { return forceLocalUrl; }
    bool UseLocalBundles() const { return false; }
    bool ClearCacheOnInit() const { return false; }
    bool UseInProjectBundles() const { return false; }
};

}  // namespace Tovu::Assets
