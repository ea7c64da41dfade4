/*
 * Shows the welcome popup through the real popup service and its registered template, then checks
 * what the player would see. The fixture supplies a text table, a covel service with a fixed pack
 * id and a small picture; each test loads texts, calls Show, ticks the scene and looks up parts by
 * name. The cases cover a full popup, a covel without a description and a missing picture.
 */
#include "covel/popups/SuperCovelWelcomePopup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/popups/PopupTesting.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "covel/interfaces/NullCovelService.h"
#include "covel/popups/CovelPopupTemplates.h"
#include "engine/scene/SceneManager.h"

namespace Tovu::Covel {
namespace {

// Searches depth first and tests a node before its children, so with duplicate names the first one
// in that order wins. Null means that neither the root nor anything below it has the name.
Engine::Transform* FindDeep(Engine::Transform* root, const std::string& name) {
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

// A covel service whose active covel has a pack id the test picks.
class ActiveCovel final : public Services::NullCovelService {
public:
    // Matches the key that LoadNames writes, so the popup's lookup finds the loaded entry.
    std::string bundleId = "b2";
    std::string CurrentCovelBundleId() const override { return bundleId; }
};

class SuperCovelWelcomePopupTest : public UI::Testing::PopupSceneTest {
protected:
    // All three registrations must precede Show: the template path needs a builder, the popup type
    // needs its row in the map to reach that path, and OnAwake asks the locator for the covel
    // service. The members used here are already built, because their initializers run before the
    // constructor's body.
    SuperCovelWelcomePopupTest() {
        RegisterCovelPopupTemplates(texts);
        service->map->list.push_back(
            {UI::PopupType::Of<SuperCovelWelcomePopup>().fullName, CovelPopupPaths::SuperCovelWelcomePopup});
        Services::ServiceLocator::Current()->Register<Services::ICovelService>(covel);
    }

    Engine::Promise<> Show(const std::shared_ptr<Engine::Texture2D>& picture) {
        return service->CreateAndShowPopup<SuperCovelWelcomePopup, std::shared_ptr<Engine::Texture2D>>(
            picture, true);
    }
    SuperCovelWelcomePopup* Popup() const {
        return Engine::SceneManager::Instance().FindObjectOfType<SuperCovelWelcomePopup>(false);
    }
    // Needs a live popup, since Popup() is dereferenced unchecked; the tests therefore assert that
    // it is not null first.
    Engine::GameObject* Part(const char* name) const {
        Engine::Transform* found = FindDeep(Popup()->transform(), name);
        return found != nullptr ? found->gameObject() : nullptr;
    }
    std::string TextOf(const char* name) const { return Part(name)->GetComponent<Engine::Text>()->text(); }
    // The description is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    // A failed ASSERT_TRUE leaves only this helper, and the calling test goes on.
    void LoadNames(const std::string& description) {
        ASSERT_TRUE(texts->LoadFromJson(R"({"items": [{"id": "CovelNames", "items": [{"key": "b2",
            "value": "Sunny Bay", "description": ")" +
                                        description + R"("}]}]})"));
    }

    Testing::TestLogCapture capture;
    std::shared_ptr<Dictionary::DictionaryConfig> texts = std::make_shared<Dictionary::DictionaryConfig>();
    std::shared_ptr<ActiveCovel> covel = std::make_shared<ActiveCovel>();
    std::shared_ptr<Engine::Texture2D> picture = std::make_shared<Engine::Texture2D>(8, 4);
};

TEST_F(SuperCovelWelcomePopupTest, ShowsThePictureAndTheCovelsNameAndCloses) {
    LoadNames("Sunny Bay Super");
    auto shown = Show(picture);
    h.Tick();
    ASSERT_NE(Popup(), nullptr);
    Engine::GameObject* graphic = Part(CovelPopupNames::WelcomeGraphic);
    EXPECT_TRUE(graphic->activeSelf());
    ASSERT_NE(graphic->GetComponent<Engine::Image>()->sprite(), nullptr);
    EXPECT_EQ(graphic->GetComponent<Engine::Image>()->sprite()->texture(), picture);
    EXPECT_EQ(TextOf(CovelPopupNames::RibbonText), "Sunny Bay Super");
    EXPECT_EQ(TextOf(CovelPopupNames::CompleteAllCovelsMessage), "Complete every covel of Sunny Bay Super!");
    EXPECT_EQ(HolderChildren(), (std::vector<std::string>{"[tint]", "SuperCovelWelcomePopup"}));
    // Showing the popup does not settle its promise; only the click below does, so a caller can
    // wait for the player to close it.
    EXPECT_TRUE(shown.IsPending());

    Click(Part(CovelPopupNames::CloseButton)->GetComponent<Engine::Button>());
    h.Tick();
    EXPECT_TRUE(shown.IsResolved());
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_TRUE(capture.Console(Engine::LogType::Error).empty());
}

TEST_F(SuperCovelWelcomePopupTest, WithoutTheCovelsDescriptionTheTextsStayAsAuthoredAndTheErrorIsLogged) {
    struct Case {
        const char* what;
        std::optional<std::string> description;  // none: no text for the covel at all
    };
    // The two cases reach the two halves of the popup's check: a null item, and an item whose
    // description is empty.
    const Case cases[] = {{"no text", std::nullopt}, {"empty description", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        capture.Clear();
        // This table has only the unrelated context "Other", so in the first case GetItem finds no
        // "CovelNames" entry for "b2".
        texts->LoadFromJson(R"({"items": [{"id": "Other", "items": [{"key": "x", "value": "y"}]}]})");
        if (c.description) {
            LoadNames(*c.description);
        }
        auto shown = Show(picture);
        h.Tick();
        ASSERT_NE(Popup(), nullptr);
        // The picture is set before the name is looked up, so it shows even when the texts fail.
        EXPECT_TRUE(Part(CovelPopupNames::WelcomeGraphic)->activeSelf());
        EXPECT_EQ(TextOf(CovelPopupNames::RibbonText), "Super covel");
        EXPECT_EQ(TextOf(CovelPopupNames::CompleteAllCovelsMessage), "Complete every covel of {0}!");
        const auto errors = capture.Console(Engine::LogType::Error);
        EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
            return line.find(SuperCovelWelcomePopup::kNoCovelName) != std::string::npos;
        }));
        // Closing inside the loop also clears the scene, so the next case's Popup() cannot find
        // this one.
        EXPECT_TRUE(service->HandleBackButton());  // the back key closes it as the close button does
        h.Tick();
        EXPECT_TRUE(shown.IsResolved());
    }
}

TEST_F(SuperCovelWelcomePopupTest, WithoutAPictureNothingIsChanged) {
    LoadNames("Sunny Bay Super");
    // The name is loaded on purpose: the texts stay as authored because a null picture ends
    // HandlePopupData at once, not because the name is missing. The popup itself still opens and
    // waits to be closed.
    auto shown = Show(nullptr);
    h.Tick();
    ASSERT_NE(Popup(), nullptr);
    EXPECT_FALSE(Part(CovelPopupNames::WelcomeGraphic)->activeSelf());
    EXPECT_EQ(TextOf(CovelPopupNames::RibbonText), "Super covel");
    EXPECT_TRUE(shown.IsPending());
}

}  // namespace
}  // namespace Tovu::Covel
