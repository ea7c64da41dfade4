#pragma once

// Test support for the fly effects (included only by test code): fakes of the rewards and sound services
// registered in a fresh service locator, an engine with a canvas, markers, and the game's logger writing to
// the harness's console.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/animation/AnimationStateNotifier.h"
#include "core/testing/TestLogCapture.h"
#include "core/ui/CollectAnimationTarget.h"
#include "engine/base/Exception.h"
#include "engine/base/Math.h"
#include "engine/device/Console.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "slot/interfaces/NullRewardsService.h"
#include "slot/interfaces/RecordingSoundService.h"

namespace Tovu::GFX::Testing {

// Answers fly-template paths from `paths` and records the collect sounds asked for.
class FakeRewardsService final : public Rewards::NullRewardsService {
public:
    std::map<std::string, std::string> paths;
    std::vector<std::string> rewardSounds;

    std::string GetResourcePathFromType(const std::string& collectType) const override {
        const auto it = paths.find(collectType);
        return it != paths.end() ? it->second : std::string();
    }
    void PlayRewardSound(const std::string& collectType) override { rewardSounds.push_back(collectType); }
};

using RecordingSoundService = Audio::Testing::RecordingSoundService;

class FlyEffectTest : public ::testing::Test {
protected:
    FlyEffectTest() {
        rewards = std::make_shared<FakeRewardsService>();
        sound = std::make_shared<RecordingSoundService>();
        Services::ServiceLocator::Current()->Register<Rewards::IRewardsService>(rewards);
        Services::ServiceLocator::Current()->Register<Audio::ISoundService>(sound);
        h.scene();
        Engine::SceneManager::BuildScope build;
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
    }
    ~FlyEffectTest() override { Core::Animations::AnimationStateNotifier::AnimationStateEnter().Clear(); }

    // A marker of `type` at `at` from the canvas's centre.
    Engine::RectTransform* Marker(const std::string& type, Engine::Vec2 at, bool active = true) {
        Engine::RectTransform* rect =
            Engine::UiFactory::CreateRect("Marker" + type, canvas->transform(), Engine::Vec2(80, 80), at);
        rect->gameObject()->AddComponent<CollectAnimationTarget>()->type = type;
        rect->gameObject()->SetActive(active);
        return rect;
    }
    // A plain rectangle to start from.
    Engine::RectTransform* Place(const std::string& name, Engine::Vec2 at) {
        return Engine::UiFactory::CreateRect(name, canvas->transform(), Engine::Vec2(80, 80), at);
    }

    std::vector<std::string> Infos() const { return capture.Console(Engine::LogType::Info); }
    bool Logged(const std::string& line) const {
        for (const auto& text : Infos()) {
            if (text == line) {
                return true;
            }
        }
        return false;
    }
    static std::string Message(const std::exception_ptr& e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            return x.what();
        }
    }

    Engine::EngineHarness h;
    // The game's logger writing to the console, and a fresh service locator.
    Tovu::Testing::TestLogCapture capture;
    std::shared_ptr<FakeRewardsService> rewards;
    std::shared_ptr<RecordingSoundService> sound;
    Engine::Canvas* canvas = nullptr;
    std::vector<std::string> failures;

private:
    Engine::ScopedSubscription<const std::exception_ptr&, const std::string&> failuresHeard_{
        Engine::Console::UnhandledException(), [this](const std::exception_ptr& e, const std::string& where) {
            failures.push_back(where + ": " + Engine::DescribeException(e));
        }};
};

}  // namespace Tovu::GFX::Testing
