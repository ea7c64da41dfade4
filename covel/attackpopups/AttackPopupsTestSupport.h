/*
 * Sets up the scene that the popup tests run in and gives them lookups into a popup's object tree.
 * The fixture's constructor registers the sound service, then the templates, then maps each popup
 * type's full name to a template path. The lookups build on FindDeep: Part wraps it, and TextOf
 * and Shows read from what Part finds. The sound, brag event and text table are shared members, so
 * a test can inspect or change the same objects the popups use.
 */
#pragma once

// Shared pieces of this folder's tests (included only by *_test.cpp files): a scene with the popup service,
// these popups' templates in its table, a recording sound service and a log capture.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/GameEvent.h"
#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "covel/attackpopups/AttackListPopup.h"
#include "covel/attackpopups/AttackPopupTemplates.h"
#include "covel/attackpopups/BlockAttackSummaryPopup.h"
#include "covel/attackpopups/NoTargetsPopup.h"
#include "covel/attackpopups/RegularAttackSummaryPopup.h"
#include "covel/attackpopups/RevengeListPopup.h"
#include "covel/attackpopups/SuperAttackSummaryPopup.h"
#include "covel/attackpopups/SuperBlockAttackSummaryPopup.h"
#include "covel/attackpopups/TargetProtectedPopup.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "server/dictionary/DictionaryConfig.h"
#include "slot/interfaces/RecordingSoundService.h"

namespace Tovu::Covel::Testing {

// Depth-first search that tests the root before its children, so with duplicate names the first in
// child order wins. It ignores active state, which lets tests find parts that are currently
// hidden. Returns null when no name matches.
inline Engine::Transform* FindDeep(Engine::Transform* root, const std::string& name) {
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

class AttackPopupsTest : public UI::Testing::PopupSceneTest {
protected:
    // The members are already built when this body runs, so the services and wiring passed here
    // are not null.
    AttackPopupsTest() {
        Services::ServiceLocator::Current()->Register<Audio::ISoundService>(sound);
        RegisterAttackPopupTemplates(AttackPopupsWiring{brag, texts});
        Map<RegularAttackSummaryPopup>(AttackPopupPaths::RegularAttackSummaryPopup);
        Map<SuperAttackSummaryPopup>(AttackPopupPaths::SuperAttackSummaryPopup);
        Map<BlockAttackSummaryPopup>(AttackPopupPaths::BlockAttackSummaryPopup);
        Map<SuperBlockAttackSummaryPopup>(AttackPopupPaths::SuperBlockAttackSummaryPopup);
        Map<AttackListPopup>(AttackPopupPaths::AttackListPopup);
        Map<RevengeListPopup>(AttackPopupPaths::RevengeListPopup);
        Map<NoTargetsPopup>(AttackPopupPaths::NoTargetsPopup);
        Map<TargetProtectedPopup>(AttackPopupPaths::TargetProtectedPopup);
    }

    template <class T>
    void Map(const char* path) {
        // The path must equal the one the template was registered under, since it is the link
        // between a popup type and its builder.
        service->map->list.push_back({UI::PopupType::Of<T>().fullName, path});
    }

    template <class T>
    T* Open() const {
        return Engine::SceneManager::Instance().FindObjectOfType<T>(false);
    }
    static Engine::GameObject* Part(const Engine::Component* popup, const std::string& name) {
        Engine::Transform* found = FindDeep(popup->transform(), name);
        return found != nullptr ? found->gameObject() : nullptr;
    }
    // A missing object and an object without a Text both give a marker such as "<no text
    // WinTitle>", so a failed comparison names the part instead of crashing.
    static std::string TextOf(const Engine::Component* popup, const std::string& name) {
        Engine::GameObject* part = Part(popup, name);
        Engine::Text* text = part != nullptr ? part->GetComponent<Engine::Text>() : nullptr;
        return text != nullptr ? text->text() : "<no text " + name + ">";
    }
    // Uses activeInHierarchy, so a part under a hidden parent counts as not shown: CloseButton
    // gives false while ButtonLayout is off. An absent part also gives false, so a misspelt name
    // would satisfy an expectation of false.
    static bool Shows(const Engine::Component* popup, const std::string& name) {
        Engine::GameObject* part = Part(popup, name);
        return part != nullptr && part->activeInHierarchy();
    }

    // First: the log capture gives the test its own service locator.
    Tovu::Testing::TestLogCapture capture;
    // Kept as the recording type so tests can read it, though it is registered under the
    // ISoundService interface.
    std::shared_ptr<Audio::Testing::RecordingSoundService> sound =
        std::make_shared<Audio::Testing::RecordingSoundService>();
    std::shared_ptr<Core::Events::GameEvent> brag = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Dictionary::DictionaryConfig> texts = std::make_shared<Dictionary::DictionaryConfig>();
};

}  // namespace Tovu::Covel::Testing
