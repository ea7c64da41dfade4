#pragma once

// For tests only: a covel service on the first covel of an empty map, for fakes that answer a few of its
// operations and leave the rest alone. Pack switches and the popups finish at once; pack assets are none.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "covel/interfaces/ICovelService.h"
#include "engine/async/Promise.h"
#include "engine/base/Exception.h"

namespace Tovu::Services {

class NullCovelService : public ICovelService {
public:
    int ActiveCovelIndex() const override { return 0; }
    int PreviousCovelIndex() const override { return ActiveCovelIndex() - 1; }
    std::string CurrentCovelBundleId() const override { return {}; }
    std::string GetCovelBundleId(const std::string&) const override { return {}; }
    std::string GetCovelBundleId(int) const override { return {}; }
    std::optional<std::string> GetNextCovelBundleId(int) const override { return std::nullopt; }
    bool IsSuperCovel(int) const override { return false; }
    std::optional<std::string> GetCovelTitle(int) const override { return std::nullopt; }
    std::optional<std::string> GetCovelTitle(const std::string&) const override { return std::nullopt; }
    std::vector<std::string> BundleIds() const override { return {}; }
    std::vector<std::string> CovelIds() const override { return {}; }
    Engine::Promise<std::shared_ptr<Covel::SuperCovelAssets>> GetSuperCovelsAssets(
        const std::string&) override {
        return Engine::Promise<std::shared_ptr<Covel::SuperCovelAssets>>::Resolved(nullptr);
    }
    Engine::Promise<std::shared_ptr<Engine::Texture2D>> GetMapIconAsset(const std::string&) override {
        return Engine::Promise<std::shared_ptr<Engine::Texture2D>>::Resolved(nullptr);
    }
    // There is no covel to show: the view is refused rather than faked.
    Engine::Promise<std::shared_ptr<Covel::ICovelViewTemplate>> GetCurrentCovelView() override {
        return Engine::Promise<std::shared_ptr<Covel::ICovelViewTemplate>>::Rejected(
            Engine::InvalidOperationException("There is no covel service to give a covel view"));
    }
    void CacheCovel(int) override {}
    void CacheNextCovel() override {}
    void PreloadCovels() override {}
    Engine::Promise<> SwitchToCurrentCovelBuildings(bool) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> SwitchToCurrentCovel(bool) override { return Engine::Promise<>::Resolved(); }
    void Dispose() override {}
    Engine::Promise<> ShowNewCovelRewardsIfNeeded() override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> ShowSuperCovelCompleteRewardsIfNeeded(int) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> ShowSuperCovelWelcomePopupIfNeeded() override { return Engine::Promise<>::Resolved(); }
};

}  // namespace Tovu::Services
