#pragma once

// The fixtures of the widget tests (included only by *_test.cpp files): a scene with a canvas and the
// failures the console reports, and a vertical scroll view whose content holds one item far below the view.

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <vector>

#include "core/widgets/CenterOnItem.h"
#include "engine/device/Console.h"
#include "engine/device/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/CanvasFixture.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Core::UI::Testing {

using WidgetsTest = Engine::CanvasFixture;

class ScrollTest : public WidgetsTest {
protected:
    ScrollTest() {
        Engine::SceneManager::BuildScope build;
        Engine::GameObject* viewObject = Engine::GameObject::CreateUI("Map", canvas->transform());
        viewObject->rectTransform()->set_sizeDelta(Engine::Vec2(400, 600));
        scroll = viewObject->AddComponent<Engine::ScrollRect>();
        viewObject->AddComponent<Engine::Image>();
        Engine::GameObject* contentObject = Engine::GameObject::CreateUI("Content", viewObject->transform());
        content = contentObject->rectTransform();
        content->set_sizeDelta(Engine::Vec2(400, 2000));
        scroll->set_content(content);
        scroll->set_horizontal(false);
        Engine::GameObject* item = Engine::GameObject::CreateUI("Covel7", contentObject->transform());
        item->rectTransform()->set_anchoredPosition(Engine::Vec2(0, 700));
        target = item->transform();
        host = Engine::GameObject::Create("Host", h.scene())->AddComponent<CenterOnItem>();
    }

    Engine::ScrollRect* scroll = nullptr;
    Engine::RectTransform* content = nullptr;
    Engine::Transform* target = nullptr;
    CenterOnItem* host = nullptr;
};

}  // namespace Tovu::Core::UI::Testing
