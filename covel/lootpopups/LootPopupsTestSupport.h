#pragma once

// Shared pieces of this folder's tests (included only by *_test.cpp files): a popup scene whose popup table
// names the loot summary popups, with a recording sound service and a brag channel, and a deep lookup by
// name.

#include <memory>
#include <string>

#include "core/events/GameEvent.h"
#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/ScopedGlobal.h"
#include "core/testing/TestLogCapture.h"
#include "covel/lootpopups/BlockLootSummaryPopup.h"
#include "covel/lootpopups/LootPopupData.h"
#include "covel/lootpopups/LootPopupTemplates.h"
#include "covel/lootpopups/PerfectLootSummaryPopup.h"
#include "covel/lootpopups/RegularLootSummaryPopup.h"
#include "covel/lootpopups/SuperLootSummaryPopup.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "server/dictionary/DictionaryConfig.h"
#include "slot/interfaces/RecordingSoundService.h"

namespace Tovu::Covel::Testing {

inline Engine::Transform* FindDeep(Engine::Transform* root, const std::string& name) {
    if (root == nullptr) {
        return nullptr;
    }
    if (root->gameObject()->name() == name) {
        return root;
    }
    for (int i = 0; i < root->childCount(); ++i) {
        if (Engine::Transform* found = FindDeep(root->GetChild(i), name)) {
            return found;
        }
    }
    return nullptr;
}

inline Engine::GameObject* PartOf(Engine::Component* owner, const std::string& name) {
    Engine::Transform* found = owner != nullptr ? FindDeep(owner->transform(), name) : nullptr;
    return found != nullptr ? found->gameObject() : nullptr;
}

inline std::string TextOf(Engine::Component* owner, const std::string& name) {
    Engine::GameObject* part = PartOf(owner, name);
    Engine::Text* text = part != nullptr ? part->GetComponent<Engine::Text>() : nullptr;
    return text != nullptr ? text->text() : "<no text " + name + ">";
}

// A running popup scene with the loot popups' templates registered (reading `texts`, which starts empty),
// a service locator of the test's own holding a recording sound service, and the brag channel counted.
class LootPopupsSceneTest : public UI::Testing::PopupSceneTest {
protected:
    LootPopupsSceneTest() {
        Services::ServiceLocator::Current()->Register<Audio::ISoundService>(sounds);
        RegisterLootPopupTemplates(LootPopupsWiring{bragEvent, texts});
        service->map->list.push_back(
            {UI::PopupType::Of<RegularLootSummaryPopup>().fullName, LootPopupPaths::RegularLootSummaryPopup});
        service->map->list.push_back(
            {UI::PopupType::Of<PerfectLootSummaryPopup>().fullName, LootPopupPaths::PerfectLootSummaryPopup});
        service->map->list.push_back(
            {UI::PopupType::Of<SuperLootSummaryPopup>().fullName, LootPopupPaths::SuperLootSummaryPopup});
        service->map->list.push_back(
            {UI::PopupType::Of<BlockLootSummaryPopup>().fullName, LootPopupPaths::BlockLootSummaryPopup});
        bragEvent->RegisterListener([this] { ++brags; });
    }

    template <class TPopup = RegularLootSummaryPopup>
    Engine::Promise<> Show(const LootPopupData& data) {
        return service->CreateAndShowPopup<TPopup, LootPopupData>(data, true);
    }
    template <class TPopup = RegularLootSummaryPopup>
    TPopup* Popup() const {
        return Engine::SceneManager::Instance().FindObjectOfType<TPopup>(false);
    }

    // The test's own locator; the one before it is back when the test ends.
    Tovu::Testing::ScopedGlobal<std::shared_ptr<Services::ServiceLocator>> locator{
        &Services::ServiceLocator::set_Current, std::make_shared<Services::ServiceLocator>(),
        Services::ServiceLocator::Current()};
    Tovu::Testing::TestLogCapture capture;
    std::shared_ptr<Audio::Testing::RecordingSoundService> sounds =
        std::make_shared<Audio::Testing::RecordingSoundService>();
    std::shared_ptr<Core::Events::GameEvent> bragEvent = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Dictionary::DictionaryConfig> texts = std::make_shared<Dictionary::DictionaryConfig>();
    int brags = 0;
};

}  // namespace Tovu::Covel::Testing
