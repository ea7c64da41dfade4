#pragma once

// For tests only: a covel service on the first covel of an empty map, for fakes that answer a few of its
// operations and leave the rest alone. Pack switches and the rewards popup finish at once.

#include <string>

#include "covel/interfaces/ICovelService.h"
#include "engine/async/Promise.h"

namespace Tovu::Services {

class NullCovelService : public ICovelService {
public:
    int ActiveCovelIndex() const override { return 0; }
    std::string CurrentCovelBundleId() const override { return {}; }
    std::string GetCovelBundleId(const std::string&) const override { return {}; }
    void CacheNextCovel() override {}
    void PreloadCovels() override {}
    Engine::Promise<> SwitchToCurrentCovelBuildings(bool) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> SwitchToCurrentCovel(bool) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> ShowNewCovelRewardsIfNeeded() override { return Engine::Promise<>::Resolved(); }
    void Dispose() override {}
};

}  // namespace Tovu::Services
