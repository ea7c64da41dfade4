/*
 * Drives the loot feature in a test from entry to the summary popup, with no real sound, brag or
 * server behind it. The fixture makes the engine harness and the wired state first, then
 * BuildScene puts the recording services into the wiring, registers the templates and creates the
 * container that uses them. A test can call Open, press buttons by name, script the server's reply
 * with AnswerLoot, run frames until a popup shows and close it with Collect. What happened is then
 * read from the recorders, the analytics sink and the collected errors. TearDownScene has to run
 * while all of these are still alive.
 */
#pragma once

// The loot screen's test pieces (included only by *_test.cpp files): the screens made from their templates
// in a container, a popup service over a popup holder with the loot popups, and recording stand-ins for the
// services the screens call.

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/RecordingAnalyticsSink.h"
#include "core/events/ErrorEventArgs.h"
#include "core/popups/PopupHolder.h"
#include "core/popups/PopupService.h"
#include "core/popups/PopupTesting.h"
#include "core/popups/PopupType.h"
#include "core/popups/PopupsTypeToResource.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "covel/interfaces/NullCovelService.h"
#include "covel/loot/LootContainer.h"
#include "covel/loot/LootController.h"
#include "covel/loot/LootScreenBuilder.h"
#include "covel/lootpopups/BlockLootSummaryPopup.h"
#include "covel/lootpopups/LootPopupTemplates.h"
#include "covel/lootpopups/PerfectLootSummaryPopup.h"
#include "covel/lootpopups/RegularLootSummaryPopup.h"
#include "covel/lootpopups/SuperLootSummaryPopup.h"
#include "covel/views/CovelViewTemplate.h"
#include "covel/views/CovelViewTemplates.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/render/ImageAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "server/api/ApiTestSupport.h"
#include "server/state/StateTestSupport.h"
#include "slot/interfaces/ISoundService.h"
#include "social/interfaces/IBragService.h"

namespace Tovu::Covel::Testing {

// The repository's built-in resources.
inline std::string LootResourcesDir() {
    // The path is a macro that the build has to define for any target including this header.
    return TOVU_RESOURCES_DIR;
}

// Keeps the sounds asked for and stopped, by id, in order.
class LootRecordingSounds final : public Audio::ISoundService {
public:
    // Only sounds started by id end up here; clips and music are accepted and leave no trace.
    std::vector<std::string> played;
    std::vector<std::string> stopped;
    Engine::AudioSource* Play(const std::string& id, float, float, bool, float) override {
        played.push_back(id);
        // With no source returned, LootWheelAnimation holds a null audioSource and stops its
        // ratchet through Stop(id). That is how "loot_wheel_spin" reaches `stopped`.
        return nullptr;
    }
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>&, float, float, bool, float) override {
        return nullptr;
    }
    Engine::AudioSource* PlayMusic(const std::string&, float) override { return nullptr; }
    Engine::AudioSource* PlayDefaultMusic(float) override { return nullptr; }
    void Stop(const std::string& id, float) override { stopped.push_back(id); }
    void Stop(const std::shared_ptr<Engine::AudioClip>&, float) override {}
    bool Played(const std::string& id) const {
        return std::find(played.begin(), played.end(), id) != played.end();
    }
};

class LootRecordingBrag final : public Services::IBragService {
public:
    // One (user, target) pair for each BragLoot call, in call order; the other brags are not kept.
    std::vector<std::pair<std::string, std::string>> loots;
    Engine::Promise<> BragAttack(const std::string&, const std::string&) override {
        // Each brag answers with an already resolved promise, so a caller that waits for it is not
        // held up.
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> BragLoot(const std::string& user, const std::string& target) override {
        loots.emplace_back(user, target);
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> BragCovelComplete(const std::string&) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> BragAfterParty(const std::string&) override { return Engine::Promise<>::Resolved(); }
};

// Every covel's view is the same five buildings; the view can be made to fail or to be missing.
class LootCovelService final : public Services::NullCovelService {
public:
    // Both flags are read at each GetCurrentCovelView call, so set them before the screen asks for
    // its view. If both are set, failView wins and the promise is rejected.
    bool failView = false;
    bool missingView = false;
    Engine::Promise<std::shared_ptr<ICovelViewTemplate>> GetCurrentCovelView() override {
        if (failView) {
            return Engine::Promise<std::shared_ptr<ICovelViewTemplate>>::Rejected(
                Engine::InvalidOperationException("no covel pack"));
        }
        if (missingView) {
            return Engine::Promise<std::shared_ptr<ICovelViewTemplate>>::Resolved(nullptr);
        }
        // Each call builds a new view, so a change made to one result does not show up in the
        // next.
        auto view = std::make_shared<CovelViewTemplate>();
        // The tags are the same five building types that LootScreenTest::Action gives its target
        // covel. Keep the two lists in step, or a building would have no slot with its name.
        const std::pair<const char*, Engine::Vec2> slots[] = {{"farm", {120, 640}},
                                                              {"house", {400, 660}},
                                                              {"ship", {110, 380}},
                                                              {"statue", {270, 500}},
                                                              {"tower", {420, 360}}};
        for (const auto& [tag, at] : slots) {
            CovelViewSlot slot;
            slot.tag = tag;
            slot.position = at;
            view->buildings.push_back(slot);
        }
        return Engine::Promise<std::shared_ptr<ICovelViewTemplate>>::Resolved(view);
    }
};

// The popup table of the loot summary popups.
inline std::shared_ptr<UI::PopupsTypeToResource> LootPopupTable() {
    // Each entry pairs a popup class's full type name with its template path. A new summary popup
    // needs an entry here and its path in the ScopedLootScreenTemplates destructor.
    auto table = std::make_shared<UI::PopupsTypeToResource>();
    auto add = [&](const std::string& type, const char* path) {
        UI::PopupId id;
        id.typeName = type;
        id.resourcePath = path;
        table->list.push_back(id);
    };
    add(UI::PopupType::Of<RegularLootSummaryPopup>().fullName, LootPopupPaths::RegularLootSummaryPopup);
    add(UI::PopupType::Of<PerfectLootSummaryPopup>().fullName, LootPopupPaths::PerfectLootSummaryPopup);
    add(UI::PopupType::Of<SuperLootSummaryPopup>().fullName, LootPopupPaths::SuperLootSummaryPopup);
    add(UI::PopupType::Of<BlockLootSummaryPopup>().fullName, LootPopupPaths::BlockLootSummaryPopup);
    return table;
}

// While alive, the loot screens' templates (with the summary popups and the covel view's) are registered;
// afterwards the registry no longer holds them, nor the test's services they captured.
class ScopedLootScreenTemplates {
public:
    explicit ScopedLootScreenTemplates(const LootScreenWiring& wiring) {
        RegisterCovelViewAssetTypes();
        RegisterCovelViewTemplates(Engine::TemplateRegistry::Shared());
        RegisterLootScreenTemplates(wiring);
    }
    ~ScopedLootScreenTemplates() {
        auto& registry = Engine::TemplateRegistry::Shared();
        // This list names the paths one by one, so a template added to the registration has to be
        // added here too, or it would outlive the test. The asset types registered by the
        // constructor are left in place.
        for (const char* path :
             {LootScreenPaths::Screen, LootScreenPaths::SuperScreen, LootScreenPaths::Defender,
              LootPopupPaths::RegularLootSummaryPopup, LootPopupPaths::PerfectLootSummaryPopup,
              LootPopupPaths::SuperLootSummaryPopup, LootPopupPaths::BlockLootSummaryPopup,
              CovelViewResources::Smoke, CovelViewResources::BuildAnimation,
              CovelViewResources::AttackerPortrait}) {
            registry.Unregister(path);
        }
    }
    // A copy would unregister the paths when it dies, while the other object still counts on them.
    ScopedLootScreenTemplates(const ScopedLootScreenTemplates&) = delete;
    ScopedLootScreenTemplates& operator=(const ScopedLootScreenTemplates&) = delete;
};

// Puts the game's time scale back however the test ends.
struct TimeScaleGuard {
    // Has to be spelled out, because declaring the copy constructor, even as deleted, suppresses
    // the implicit default one.
    TimeScaleGuard() = default;
    // Sets the scale to 1 rather than to a remembered value, so a test always leaves normal speed
    // behind.
    ~TimeScaleGuard() { Engine::Time::set_timeScale(1); }
    TimeScaleGuard(const TimeScaleGuard&) = delete;
    TimeScaleGuard& operator=(const TimeScaleGuard&) = delete;
};

// The scene every loot screen test plays in: a game canvas with the container, a dialog canvas with the
// popup holder and its tint, and the test's own channels and services.
class LootSceneBase {
protected:
    // Call once per test, with a current service locator in place, since the locator is
    // dereferenced without a check. The user model should be the one the API's replies update, so
    // that the screens and the state agree.
    void BuildScene(std::shared_ptr<Services::API::ApiService> api, std::shared_ptr<User::UserModel> user) {
        Engine::ImageAssets::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(LootResourcesDir()));
        auto& locator = *Services::ServiceLocator::Current();
        dispatcher = Analytics::Services::AnalyticsDispatcher::Create();
        // The sink is built on a reference to the dispatcher, so the dispatcher must outlive it.
        // The member order and the reset in TearDownScene both keep to that.
        analytics = std::make_unique<Analytics::RecordingAnalyticsSink>(*dispatcher);
        // Registered in the locator as well as in the wiring, because a LootWheelAnimation with no
        // service set looks there when it wakes. Both routes lead to the same recorder.
        locator.Register<Audio::ISoundService>(sound);
        popups = std::make_shared<UI::PopupService>();
        popups->restartEvent = std::make_shared<Core::Events::GameEvent>();
        popups->popupOpenEvent = std::make_shared<Core::Events::GameEvent>();
        popups->map = LootPopupTable();
        userModel = std::move(user);
        LootScreenWiring wiring;
        wiring.errorEvent = errorEvent;
        wiring.userModel = userModel;
        wiring.apiService = std::move(api);
        wiring.covelService = covels;
        wiring.popupService = popups;
        wiring.soundService = sound;
        wiring.bragService = brag;
        wiring.analytics = dispatcher;
        // The templates take the filled-in wiring, so every service must be set by now. They are
        // registered before the container is given their paths.
        templates = std::make_unique<ScopedLootScreenTemplates>(wiring);
        errorKey = errorEvent->RegisterListener([this](const std::any& payload) {
            // The pointer form of any_cast gives null for a payload of another type, so such
            // events are skipped instead of throwing.
            if (const auto* e = std::any_cast<Error::ErrorEventArgs>(&payload)) {
                errors.push_back(*e);
            }
        });

        Engine::SceneManager::BuildScope build;
        Engine::Canvas* canvas = Engine::UiFactory::CreateCanvas("GameCanvas");
        Engine::GameObject* object = Engine::GameObject::CreateUI("LootContainer", canvas->transform());
        Engine::UiFactory::Stretch(*object->rectTransform());
        container = object->AddComponent<LootContainer>();
        // These paths must be ones that ScopedLootScreenTemplates has registered, as the container
        // is given only the path and not the template.
        container->lootTemplatePath = LootScreenPaths::Screen;
        container->superlootTemplatePath = LootScreenPaths::SuperScreen;

        Engine::Canvas* dialogs = Engine::UiFactory::CreateCanvas("DialogCanvas", "Default", 100);
        UI::Testing::MakeTintedPopupHolder(dialogs->transform());
    }
    void TearDownScene() {
        // The container is disposed only if a screen is still there, so a test that has already
        // finished its run can be torn down in the same way.
        if (container != nullptr && container->lootController) {
            container->Dispose();
        }
        if (popups) {
            popups->CloseAllPopups();
        }
        // The listener captures `this`, and the wiring shares the event with the screens, so it
        // must be removed before the fixture's members go.
        errorEvent->UnregisterListener(errorKey);
        templates.reset();
        // Events sent after this point are no longer recorded, and EventNames returns an empty
        // list.
        analytics.reset();
    }

    // Enters the loot feature with `action` and activates it, as the flow manager and the transition do.
    void Open(const LootActionResponse& action) {
        // The promise is kept so that the test can read the claimed rewards, and so that
        // RunUntilPopup notices a run that ends without a popup.
        run = container->Enter(action, true);
        container->Activate();
    }
    // Null while the container has no screen. BuildScene must have run, since the container itself
    // is not checked.
    LootController* Screen() const { return container->lootController.Get(); }
    static Engine::Button* ButtonNamed(const std::string& name) {
        Engine::GameObject* object = Engine::GameObject::Find(name, true);
        return object != nullptr ? object->GetComponent<Engine::Button>() : nullptr;
    }
    static void Press(const std::string& name) {
        Engine::Button* button = ButtonNamed(name);
        // A failed ASSERT returns from Press only, not from the test that called it. The failure
        // is recorded and the test goes on with its next statement.
        ASSERT_NE(button, nullptr) << name;
        button->Press();
    }
    std::string TopPopupType() const {
        const Core::BasePromisePopup* top = popups ? popups->TopPopup() : nullptr;
        // typeid on the dereferenced pointer names the concrete popup class, not the base. With no
        // popup open the result is an empty string.
        return top != nullptr ? UI::PopupTypeName(typeid(*top)) : std::string();
    }
    std::vector<std::string> EventNames() const {
        return analytics ? analytics->Names() : std::vector<std::string>();
    }

    // As the first member of the base it is destroyed last, after the fixture's harness and the
    // other members here, so nothing torn down earlier can leave a changed scale behind.
    TimeScaleGuard timeScale;
    // The recorders exist from construction, so a test can set their flags or read them at any
    // time, even after the screen has gone.
    std::shared_ptr<LootRecordingSounds> sound = std::make_shared<LootRecordingSounds>();
    std::shared_ptr<LootRecordingBrag> brag = std::make_shared<LootRecordingBrag>();
    std::shared_ptr<LootCovelService> covels = std::make_shared<LootCovelService>();
    std::shared_ptr<UI::PopupService> popups;
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> dispatcher;
    std::unique_ptr<Analytics::RecordingAnalyticsSink> analytics;
    std::shared_ptr<User::UserModel> userModel;
    std::shared_ptr<Core::Events::GameEventArg> errorEvent = std::make_shared<Core::Events::GameEventArg>();
    Engine::DelegateKey errorKey;
    std::vector<Error::ErrorEventArgs> errors;
    // Not owned here: the component belongs to its game object, and this pointer is valid only as
    // long as that object is.
    LootContainer* container = nullptr;
    Engine::Promise<std::vector<Rewards::ClaimedReward>> run;
    std::unique_ptr<ScopedLootScreenTemplates> templates;
};

// The loot screens over a state manager wired to a scripted server whose replies the test gives when it
// chooses.
class LootScreenTest : public ::testing::Test, protected LootSceneBase {
protected:
    static constexpr const char* kTarget = "Robin";

    LootScreenTest() {
        // Called for its effect before BuildScene adds any objects; the result is not needed.
        h.scene();
        wired = std::make_unique<Services::Testing::WiredState>(f.api);
        wired->state->userModel->displayName->value = "Raider";
        // The screens get the wired state's own user model, so they see what the server's replies
        // change in it.
        BuildScene(f.api, wired->state->userModel);
        h.Tick();
    }
    ~LootScreenTest() override {
        TearDownScene();
        // Runs one more frame after the teardown while the harness, the log capture and the fake
        // API still exist, and only then releases the state.
        h.Tick();
        wired.reset();
    }

    // A loot raid on a covel of five buildings, with a wheel of four segments.
    static LootActionResponse Action(const std::string& type = "loot", int betMulti = 1, int spins = 1,
                                     std::vector<float> wheel = {0.1f, 0.25f, 0.5f, 1.0f}) {
        LootActionResponse action;
        action.type = type;
        action.betMulti = betMulti;
        action.numberOfSpins = spins;
        action.lootAmount = 123456;
        action.wheel = std::move(wheel);
        Services::API::Response::Target target;
        target.uid = "u2";
        target.displayName = kTarget;
        target.profileImageUrl = "";
        User::CovelData covel;
        covel.id = "1";
        for (const char* building : {"farm", "house", "ship", "statue", "tower"}) {
            Data::BuildingData b;
            b.type = building;
            // Each building is half built, 2 of 4, so it is neither untouched nor complete.
            b.progress = 2;
            b.maxProgress = 4;
            covel.buildingsState.push_back(b);
        }
        target.covel = covel;
        action.target = target;
        return action;
    }
    static std::string GoldRewards(std::int64_t amount, int multiplier = 1) {
        // `amount` is the final quantity, already multiplied: GoldRewards(900, 3) gives a
        // baseQuantity of 300, a quantity of 900 and a multiplier of 3. The division is on
        // integers, so use an amount the multiplier divides evenly, and never a multiplier of 0.
        return R"([{"reward":{"type":"gold","baseQuantity":)" + std::to_string(amount / multiplier) +
               R"(,"quantity":)" + std::to_string(amount) + R"(,"multiplier":)" + std::to_string(multiplier) +
               R"(},"source":"loot"}])";
    }
    // The server's answer to the "/loot" in flight; `rewards` is the claimedRewards member's JSON, or empty
    // to leave the member out.
    void AnswerLoot(int index, int spinsLeft, std::int64_t amount, bool blocked = false, bool perfect = false,
                    const std::optional<std::string>& rewards = std::nullopt, bool withResult = true) {
        // AnswerLoot(2, 0, 500) reports segment 2, no spins left, and 500 as both the loot and the
        // total. Each optional member ends with a comma, which stays valid JSON because userData
        // always follows.
        std::string body = "{";
        if (withResult) {
            body += R"("lootResultData":{"isPerfectLoot":)" + std::string(perfect ? "true" : "false") +
                    R"(,"lootResultIndex":)" + std::to_string(index) + R"(,"numberOfSpins":)" +
                    std::to_string(spinsLeft) + R"(,"lootAmount":)" + std::to_string(amount) +
                    R"(,"totalLootAmount":)" + std::to_string(amount) + R"(,"isBlocked":)" +
                    (blocked ? "true" : "false") + "},";
        }
        // With no `rewards` argument the reply pays `amount` in gold, even when `blocked` is set,
        // so a test of a blocked raid that should pay nothing has to pass its own rewards.
        const std::string claimed = rewards ? *rewards : GoldRewards(amount);
        if (!claimed.empty()) {
            body += R"("claimedRewards":)" + claimed + ",";
        }
        // The balance is 5000 whatever the amount, so a test should compare with that number and
        // not with a sum.
        body += R"("userData":{"uid":"u1","currencies":{"gold":{"balance":5000}}}})";
        f.Reply("/loot", 200, body);
    }
    std::size_t Requests(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : f.transport->requests()) {
            // Matches the end of the URL: "/loot" does not count a longer path below it, nor a URL
            // with a query after it.
            n += request.url.ends_with(path) ? 1 : 0;
        }
        return n;
    }
    bool Logged(const std::string& part) const {
        for (const std::string& text : capture.AllRawTexts()) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    bool SpinEnabled() const {
        Engine::Button* spin = ButtonNamed(LootScreenNames::SpinButton);
        // False for a missing button as well as a disabled one, so a false result does not prove
        // that the button is there.
        return spin != nullptr && spin->interactable();
    }
    bool RunUntilPopup(double seconds = 12) {
        // Also stops when the run settles without a popup, so a true result alone does not mean
        // that one is open; check TopPopupType afterwards.
        return h.RunUntil([&] { return popups->TopPopup() != nullptr || !run.IsPending(); }, seconds);
    }
    // Closes the summary popup with its collect button once it shows.
    void Collect() {
        ASSERT_TRUE(h.RunUntil(
            [&] {
                // The popup may not exist yet, so the button is looked up anew on each poll, and
                // it must also be active, not merely present. If five seconds pass first, the
                // ASSERT leaves Collect without pressing anything.
                return ButtonNamed(LootPopupNames::CloseButton) != nullptr &&
                       ButtonNamed(LootPopupNames::CloseButton)->gameObject()->activeInHierarchy();
            },
            5));
        Press(LootPopupNames::CloseButton);
        h.Tick();
    }

    // Declared first, so it outlives the log capture, the fake API and the wired state, which are
    // destroyed in reverse order.
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    Services::API::Testing::FakeApi f;
    std::unique_ptr<Services::Testing::WiredState> wired;
};

}  // namespace Tovu::Covel::Testing
