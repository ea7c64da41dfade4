// The covel's road in one process against the local server: a new guest goes from the slot to the build
// screen by its button, a failed build shows the error popup and the refresh puts the server's gold back on
// the counter, then the guest builds every building of the first covel to its last level, moves on from the
// covel-complete view and comes back to the slot with the next covel's packs loaded.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "server/api/ApiService.h"
#include "server/assets/CovelAssetsService.h"
#include "server/shared/SharedAssets.h"
#include "tests/GameSessionTest.h"

namespace Tovu::App {
namespace {

using Services::SharedAssets;

const std::vector<std::string> kBuildings = {"farm", "house", "ship", "statue", "tower"};

class BuildRoadTest : public GameSessionTest {
protected:
    // The covels' real packs, and gold enough for a whole covel.
    void ConfigureServer(TestServer::Server::Options& options) override {
        options.bundlesDir = (GameSetup::ResourcesDir() / "bundles").string();
        options.configPatch = R"({"player": {"gold": 50000000}})";
    }

    // Presses the button of that name when it shows and can be pressed, as a player would.
    static bool Press(const std::string& name) {
        Engine::GameObject* object = Engine::GameObject::Find(name);
        auto* button = object != nullptr && object->activeInHierarchy()
                           ? object->GetComponent<Engine::Button>()
                           : nullptr;
        if (button == nullptr || !button->interactable()) {
            return false;
        }
        button->Press();
        return true;
    }

    static std::string Screen() { return SharedAssets::ScreenState()->Value(); }
    static std::size_t OpenPopups() {
        auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>();
        return popups == nullptr ? 0 : popups->OpenPopups().size();
    }
};

TEST_F(BuildRoadTest, ABuildFailureRefreshesTheGoldThenTheWholeCovelIsBuiltAndTheNextOneLoaded) {
    Start start(server_->BaseUrl(), dataDir_, device_,
                {"GuestButton", "GuestButton", "TapToCollectButton", "BuildButton"});
    ASSERT_TRUE(start.RunUntil([&] { return start.InGame() && start.presses->done(); }, 30))
        << "the guest never got to press the build button";
    ASSERT_TRUE(start.RunUntil([&] { return Screen() == "build" && Shows("UpgradeButton_house"); }, 10))
        << "the build screen never showed, screen " << Screen();
    const std::string uid = start.platform->auth()->currentUser()->uid;
    const auto user = SharedAssets::User();

    std::vector<int> buildReplies;
    const auto key = SharedAssets::ApiService()->BuildResponseEvent.Add(
        [&](const Covel::BuildResponse&) { buildReplies.push_back(1); });

    // A failed build: the gold stays off until the error popup's refresh brings the server's back.
    ArmFault(R"({"path": "/build", "status": 500})");
    const std::int64_t before = user->gold->value;
    ASSERT_TRUE(Press("UpgradeButton_house"));
    EXPECT_LT(user->gold->value, before) << "the gold is taken when the build starts";
    ASSERT_TRUE(start.RunUntil([&] { return OpenPopups() > 0; }, 10)) << "no error popup";
    ASSERT_TRUE(start.RunUntil([&] { return Press("OkButton") || Press("CloseButton"); }, 10));
    ASSERT_TRUE(start.RunUntil([&] { return OpenPopups() == 0 && user->gold->value == before; }, 10))
        << "the refresh did not bring back the server's gold: " << user->gold->value << " for " << before;
    EXPECT_EQ(ServerBalances(*server_, uid).gold, before);
    EXPECT_TRUE(buildReplies.empty());

    // Every building to its last level. A button shows again as soon as its build has failed, while the
    // building still plays its end animation; presses meanwhile are ignored, so the builds are counted by
    // their replies, not by the presses.
    int presses = 0;
    ASSERT_TRUE(start.RunUntil(
        [&] {
            for (const auto& type : kBuildings) {
                presses += Press("UpgradeButton_" + type) ? 1 : 0;
            }
            return Shows("NextCovelButton");
        },
        60))
        << "the covel-complete view never showed after " << presses << " presses";
    EXPECT_EQ(buildReplies.size(), 20u) << "four levels of five buildings, one request each";
    EXPECT_EQ(user->gold->value, ServerBalances(*server_, uid).gold);

    ASSERT_TRUE(Press("NextCovelButton"));
    ASSERT_TRUE(start.RunUntil([&] { return Screen() == "slot"; }, 15)) << "screen " << Screen();
    EXPECT_EQ(user->ActiveCovelId(), "2");
    ASSERT_TRUE(
        start.RunUntil([&] { return Assets::CovelAssetsService::CurrentCovelBundleId() == "c2"; }, 15))
        << "the next covel's packs were not loaded";
    SharedAssets::ApiService()->BuildResponseEvent.Remove(key);
}

}  // namespace
}  // namespace Tovu::App
