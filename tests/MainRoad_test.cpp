// The main road of play in one process against the local server: a new guest signs in, collects the welcome
// bonus after the sign-in, spins once for each result the server can draw (an attack and a loot among them,
// each handed to its screen behind the load animation and back to the slot), lets auto-spin play a few spins,
// checks the counters against the server's own record of the player, and restarts back to the slot screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <any>
#include "core/events/ErrorEventArgs.h"
#include "core/features/FeatureController.h"
#include "core/popups/IPopupService.h"
#include "core/services/ServiceLocator.h"
#include "core/variables/BoolVar.h"
#include "core/variables/CounterVar.h"
#include "covel/interfaces/AttackData.h"
#include "engine/scene/Find.h"
#include "engine/ui/Button.h"
#include "server/api/ApiService.h"
#include "server/messages/ActionRequest.h"
#include "server/messages/AttackResponse.h"
#include "server/messages/LootResponse.h"
#include "server/records/covel/LootActionResponse.h"
#include "server/shared/SharedAssets.h"
#include "server/user/UserManager.h"
#include "slot/controller/SlotController.h"
#include "slot/interfaces/IRewardsService.h"
#include "tests/GameSessionTest.h"

namespace Tovu::App {
namespace {

using ClaimedRewards = std::vector<Rewards::ClaimedReward>;
using Services::SharedAssets;

// Stands in for the attack or loot screen the game does not have yet: once shown, it makes the feature's
// request to the game server, as the real screen does when the player has chosen, and hands back the rewards
// the server answered. Counts what the transition does with it.
template <class Data, class Reply>
class ScriptedRaid : public Managers::FeatureController<Data, ClaimedRewards> {
public:
    int loads = 0;
    int activations = 0;
    int disposals = 0;
    std::string covelBundleId;
    std::string targetName;
    std::function<Engine::Promise<Reply>(const Data&)> request;

    void Activate() override {
        ++activations;
        Engine::Promise<ClaimedRewards> run = this->lifeCyclePromise;
        request(this->data)
            .Done(
                [run](const Reply& reply) {
                    if (run.IsPending()) {
                        run.Resolve(reply.claimedRewards.value_or(ClaimedRewards{}));
                    }
                },
                [run](const std::exception_ptr& failure) {
                    if (run.IsPending()) {
                        run.Reject(failure);
                    }
                });
    }
    void Dispose() override { ++disposals; }

protected:
    void Load() override {
        ++loads;
        covelBundleId = this->data.CovelBundleId();
        if (const auto& target = this->data.Target()) {
            targetName = target->displayName;
        }
    }
};
using ScriptedAttack = ScriptedRaid<Covel::AttackData, Services::API::Response::AttackResponse>;
using ScriptedLoot = ScriptedRaid<Covel::LootActionResponse, Services::API::Response::LootResponse>;

class MainRoadTest : public GameSessionTest {
protected:
    // The covels' buildings packs, empty: the game has no covel art yet, and the transition into an attack
    // or a loot loads the target covel's pack before it shows the screen.
    void ConfigureServer(TestServer::Server::Options& options) override {
        packs_ = std::filesystem::path(::testing::TempDir()) /
                 ("tovu-main-road-packs-" + std::to_string(::getpid()));
        std::filesystem::remove_all(packs_);
        nlohmann::json manifest = nlohmann::json::object();
        for (int covel = 1; covel <= 5; ++covel) {
            const std::string pack = "c" + std::to_string(covel) + "/buildings";
            manifest[pack] = "1";
            std::filesystem::create_directories(packs_ / pack);
            std::ofstream(packs_ / pack / "index.json") << R"({"assets": []})";
        }
        std::ofstream(packs_ / "manifest.json") << manifest.dump();
        options.bundlesDir = packs_.string();
    }
    void TearDown() override {
        GameSessionTest::TearDown();
        std::filesystem::remove_all(packs_);
    }

    // The scene hook: the scripted screens on the attack and loot containers of every game scene built.
    GameSceneSettings SceneWithRaids() {
        GameSceneSettings settings;
        settings.featureScreens = [this](Engine::RectTransform* attackContainer,
                                         Engine::RectTransform* lootContainer) {
            attack_ = attackContainer->gameObject()->AddComponent<ScriptedAttack>();
            attack_->request = [](const Covel::AttackData& data) {
                // The first building of the target's covel, as a player's first pick.
                std::string building = "house";
                if (data.response && data.response->target && data.response->target->covel &&
                    !data.response->target->covel->buildingsState.empty()) {
                    building = data.response->target->covel->buildingsState.front().type;
                }
                return SharedAssets::ApiService()->Attack(Services::API::Request::ActionRequest(building));
            };
            loot_ = lootContainer->gameObject()->AddComponent<ScriptedLoot>();
            loot_->request = [](const Covel::LootActionResponse&) {
                return SharedAssets::ApiService()->Loot();
            };
        };
        return settings;
    }

    static Slot::SlotController* Slot() { return Engine::FindObjectOfType<Slot::SlotController>(); }

    // What a player waits for before pressing spin: no spin running or pending and no popup open.
    static bool SlotIdle() {
        const Slot::SlotController* slot = Slot();
        if (slot == nullptr || !slot->isActiveAndEnabled() || slot->SpinningOrAutoSpin() ||
            (slot->pendingActionsCount && slot->pendingActionsCount->value > 0)) {
            return false;
        }
        auto popups = Services::ServiceLocator::TryGetS<Services::IPopupService>();
        return popups == nullptr || popups->OpenPopups().empty();
    }

    static bool PressSpin() {
        Engine::GameObject* object = Engine::GameObject::Find("SpinButton");
        auto* button = object != nullptr && object->activeInHierarchy()
                           ? object->GetComponent<Engine::Button>()
                           : nullptr;
        if (button == nullptr || !button->interactable()) {
            return false;
        }
        button->Press();
        return true;
    }

    std::filesystem::path packs_;
    ScriptedAttack* attack_ = nullptr;
    ScriptedLoot* loot_ = nullptr;
};

TEST_F(MainRoadTest, SpinsOfEveryResultAttackAndLootHandedBackAutoSpinAndARestart) {
    Start start(server_->BaseUrl(), dataDir_, device_, {"GuestButton", "GuestButton", "TapToCollectButton"},
                SceneWithRaids());
    ASSERT_TRUE(start.RunUntil([&] { return start.InGame() && start.presses->done(); }, 30))
        << "the guest never reached the welcome bonus";
    ASSERT_TRUE(
        start.RunUntil([&] { return SlotIdle() && SharedAssets::ScreenState()->Value() == "slot"; }, 10))
        << "the slot screen never settled after the sign-in";
    auto rewards = Services::ServiceLocator::GetS<Rewards::IRewardsService>();
    EXPECT_TRUE(rewards->GetClaimToken("welcomeBonus").empty()) << "the welcome bonus was not claimed";
    ASSERT_NE(attack_, nullptr);
    ASSERT_NE(loot_, nullptr);

    auto api = SharedAssets::ApiService();
    std::vector<std::string> results;  // the result of each spin answered
    // The last error the game raised, for the failure messages.
    std::string lastError = "none";
    const auto errorChannel = SharedAssets::EventArg(SharedAssets::ErrorEvent);
    const auto errorKey = errorChannel->RegisterListener([&](const std::any& payload) {
        if (const auto* args = std::any_cast<Error::ErrorEventArgs>(&payload)) {
            try {
                std::rethrow_exception(args->exception);
            } catch (const std::exception& e) {
                lastError = e.what();
            } catch (...) {
                lastError = "not an exception";
            }
        }
    });
    auto state = [&] {
        auto popups = Services::ServiceLocator::GetS<Services::IPopupService>()->OpenPopups();
        return "screen " + SharedAssets::ScreenState()->Value() + ", spins answered " +
               std::to_string(results.size()) + ", top popup " +
               (popups.empty() ? std::string("none") : popups.back()->gameObject()->name()) +
               ", last error " + lastError;
    };
    const auto spinKey = api->SpinResponseEvent.Add([&](const Slot::Response::SpinResponseData& reply) {
        results.push_back(reply.spinResult ? reply.spinResult->type : "?");
    });
    std::vector<std::string> screens;
    const auto screenKey = SharedAssets::ScreenState()->ScreenChangedEvent.Add(
        [&](const std::string&, const std::string& to) { screens.push_back(to); });

    // One spin of each result, in an order the server is told to draw.
    const std::vector<std::string> outcomes = {"gold", "big_gold", "spins", "defense",
                                               "none", "attack",   "loot"};
    TestControl("spin", nlohmann::json{{"outcomes", outcomes}}.dump());
    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        ASSERT_TRUE(PressSpin()) << "spin " << i << " (" << outcomes[i] << ") could not be pressed";
        ASSERT_TRUE(start.RunUntil([&] { return results.size() > i && SlotIdle(); }, 30))
            << "the " << outcomes[i] << " spin never settled: " << state();
        EXPECT_EQ(SharedAssets::ScreenState()->Value(), "slot") << outcomes[i];
    }
    EXPECT_EQ(results, outcomes);
    // Each raid was loaded behind the load animation, shown, answered by the server and let go.
    EXPECT_EQ(attack_->loads, 1);
    EXPECT_EQ(attack_->activations, 1);
    EXPECT_EQ(attack_->disposals, 1);
    EXPECT_FALSE(attack_->targetName.empty()) << "the attack's transition showed no target";
    EXPECT_EQ(loot_->loads, 1);
    EXPECT_EQ(loot_->activations, 1);
    EXPECT_EQ(loot_->disposals, 1);
    EXPECT_FALSE(loot_->targetName.empty()) << "the loot's transition showed no target";
    EXPECT_EQ(screens, (std::vector<std::string>{"attack", "slot", "loot", "slot"}));

    // Auto-spin (as holding the spin button turns it on and spins) plays on until the next press ends it.
    auto autoSpin = SharedAssets::Model<Core::BoolVar>(SharedAssets::AutoSpin);
    ASSERT_TRUE(PressSpin());
    autoSpin->SetAndNotify(true);
    ASSERT_TRUE(start.RunUntil([&] { return results.size() >= outcomes.size() + 4; }, 60))
        << "auto-spin stopped: " << state();
    ASSERT_TRUE(PressSpin()) << "the press that ends auto-spin";
    ASSERT_TRUE(start.RunUntil([&] { return SlotIdle(); }, 30));
    EXPECT_FALSE(autoSpin->value);
    api->SpinResponseEvent.Remove(spinKey);
    errorChannel->UnregisterListener(errorKey);
    SharedAssets::ScreenState()->ScreenChangedEvent.Remove(screenKey);

    // What the counters show is what the server holds.
    EXPECT_EQ(ClientBalances(), ServerBalances(*server_, start.platform->auth()->currentUser()->uid));

    // A restart comes back to the slot screen, the same services registered, the raids' screens built anew.
    const auto users = Services::ServiceLocator::GetS<Managers::UserManager>();
    start.loaded.clear();
    SharedAssets::Event(SharedAssets::RestartEvent)->Raise();
    ASSERT_TRUE(start.RunUntil(
        [&] {
            return start.InGame() && SharedAssets::ScreenState()->Value() == "slot" &&
                   start.loaded.size() >= 2;
        },
        30))
        << "the restart did not come back to the slot screen";
    EXPECT_EQ(start.loaded, (std::vector<std::string>{GameScenes::LoadingScene, GameScenes::GameScene}));
    EXPECT_EQ(Services::ServiceLocator::GetS<Managers::UserManager>(), users);
    EXPECT_EQ(Services::ServiceLocator::GetS<Rewards::IRewardsService>(), rewards);
    ASSERT_NE(attack_, nullptr);
    EXPECT_EQ(attack_->loads, 0) << "the new game scene has a screen of its own";
}

}  // namespace
}  // namespace Tovu::App
