#pragma once

// Test support for the build menus: a harness with a canvas, the templates registered, the log captured, and
// building pictures served by a recording stand-in for the covel packs. Test code only.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/testing/ScopedGlobal.h"
#include "core/testing/TestLogCapture.h"
#include "covel/buildmenus/BuildMenuTemplates.h"
#include "covel/buildmenus/BuildingIconLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "server/data/BuildingData.h"

namespace Tovu::Covel::Testing {

// A building of a covel.
inline Data::BuildingData Building(const std::string& type, int progress, int maxProgress = 4,
                                   bool isDamaged = false, std::int64_t upgradeCost = 1250,
                                   std::int64_t fixCost = 600) {
    Data::BuildingData b;
    b.type = type;
    b.progress = progress;
    b.maxProgress = maxProgress;
    b.isDamaged = isDamaged;
    b.upgradeCost = upgradeCost;
    b.fixCost = fixCost;
    return b;
}

class BuildMenusFixture : public ::testing::Test {
protected:
    BuildMenusFixture() {
        h.scene();
        Engine::SceneManager::BuildScope build;
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
        RegisterBuildMenuTemplates();
    }

    // True when some logged text contains `part`.
    bool Logged(const std::string& part) const {
        for (const auto& text : log.AllRawTexts()) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture log;
    Engine::Canvas* canvas = nullptr;
    // Every picture asked for, as (asset name, pack id); pictures named in `missing` are not there.
    std::vector<std::pair<std::string, std::string>> asked;
    std::set<std::string> missing;

private:
    Tovu::Testing::ScopedGlobal<BuildingIconLoader::Loader> loader_{
        &BuildingIconLoader::SetLoader,
        [this](const std::string& name, const std::string& bundle) {
            asked.emplace_back(name, bundle);
            using Result = Engine::Promise<std::shared_ptr<Engine::Sprite>>;
            if (missing.count(name) > 0) {
                return Result::Rejected(std::runtime_error("no picture " + name));
            }
            return Result::Resolved(Engine::Sprite::Placeholder(name, Engine::Vec2(8, 8)));
        },
        nullptr};
};

}  // namespace Tovu::Covel::Testing
