#pragma once

// Test support for the next-loot display (included only by test code): a view with its picture, texts and an
// animator that keeps its triggers, a controller over a model, both inactive until a test enables them, and
// the game's logger writing to the harness's console. No image cache is installed, so every picture load
// fails at once with a warning and shows the placeholder: the warnings count the loads.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/data/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "server/models/NextLootModel.h"
#include "slot/effects/NextLootController.h"
#include "slot/effects/NextLootView.h"

namespace Tovu::Slot::Testing {

// One state and no transitions: a trigger stays set until the test reads it.
inline constexpr const char* kNextLootController = R"({
  "parameters": [
    {"name": "enter", "type": "Trigger"},
    {"name": "replace", "type": "Trigger"},
    {"name": "idle", "type": "Trigger"}
  ],
  "layers": [{"states": [{"name": "shown", "loop": true}]}]
})";

class NextLootTest : public ::testing::Test {
protected:
    NextLootTest() {
        h.scene();
        model = std::make_shared<User::NextLootModel>();
        placeholder = std::make_shared<Engine::Texture2D>(2, 2);
        Engine::SceneManager::BuildScope build;
        canvas = Engine::UiFactory::CreateCanvas("Canvas");
        Engine::GameObject* viewObject = Engine::GameObject::CreateUI("NextLoot", canvas->transform());
        view = viewObject->AddComponent<NextLootView>();
        view->nextLootImage = Engine::UiFactory::CreateImage("Picture", viewObject->transform(), {96, 96});
        view->nextLootAmount = Engine::UiFactory::CreateText("Amount", viewObject->transform(), "");
        view->nextLootName = Engine::UiFactory::CreateText("Name", viewObject->transform(), "");
        auto* animator = viewObject->AddComponent<Engine::Animator>();
        animator->set_runtimeAnimatorController(
            Engine::AnimatorController::FromJsonText(kNextLootController));
        view->animator = animator;
        viewObject->SetActive(false);
        Engine::GameObject* controllerObject =
            Engine::GameObject::Create("NextLootController", canvas->transform());
        controllerObject->SetActive(false);
        controller = controllerObject->AddComponent<NextLootController>();
        controller->nextLootView = view;
        controller->nextLootModel = model;
        controller->placeholder = placeholder;
    }

    // The triggers set since the last call (which resets them).
    std::vector<std::string> Triggers() {
        std::vector<std::string> set;
        for (const char* trigger : {"enter", "replace", "idle"}) {
            if (view->animator->IsTriggerSet(trigger)) {
                set.emplace_back(trigger);
                view->animator->ResetTrigger(trigger);
            }
        }
        return set;
    }
    void SetTarget(const std::string& name, const std::string& url, std::int64_t amount, bool notify) {
        User::NextLootTargetData target;
        target.displayName = name;
        target.profileImageUrl = url;
        target.lootAmount = amount;
        if (notify) {
            model->SetAndNotify(target);
        } else {
            model->SetValue(target);
        }
    }
    std::vector<std::string> Infos() const { return capture.Console(Engine::LogType::Info); }
    // Picture loads so far: each one fails without an image cache, with one warning.
    int Loads() const { return Count(capture.Console(Engine::LogType::Warning), "Remote picture not shown"); }
    int Shows() const { return Count(Infos(), "Show next loot target"); }
    static int Count(const std::vector<std::string>& lines, const std::string& start) {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.rfind(start, 0) == 0; }));
    }

    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    std::shared_ptr<User::NextLootModel> model;
    std::shared_ptr<Engine::Texture2D> placeholder;
    Engine::Canvas* canvas = nullptr;
    NextLootView* view = nullptr;
    NextLootController* controller = nullptr;
};

}  // namespace Tovu::Slot::Testing
