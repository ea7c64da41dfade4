/*
 * Runs the slot screen in fixed frames and dates what it reports, so a test can compare the order
 * of events. A derived fixture calls Build with its api; that registers services, wires the state,
 * builds the screen and then attaches the listeners, which need the finished controller. After
 * that a test advances with Frame, RunUntil or RunFor and reads the journal, the recorded payloads
 * or the symbols on show. The listeners and the reel check in Frame write to one journal and stamp
 * entries from one frame counter.
 */
#pragma once

// Test support for the slot screen (included only by *_test.cpp files): the game's slot screen built on a
// canvas over the shipped resources, with the real rewards, anticipation and fly effects, the state manager
// writing the replies into a fresh player model, a recording sound service, a recording sales service, and a
// journal of what happened frame by frame (counter notices, reel stops, channel raises).

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/analytics/AnalyticsDispatcher.h"
#include "core/analytics/RecordingAnalyticsSink.h"
#include "core/events/ErrorEventArgs.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "core/ui/CollectAnimationTarget.h"
#include "covel/interfaces/AttackData.h"
#include "engine/audio/AudioClip.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/render/ImageAssets.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "server/api/ApiService.h"
#include "server/models/UserModel.h"
#include "server/state/StateTestSupport.h"
#include "slot/anticipation/ReelsAnticipationService.h"
#include "slot/controller/SlotController.h"
#include "slot/effects/CoinsFountainTemplates.h"
#include "slot/gfx/FlyEffectTemplates.h"
#include "slot/gfx/FlyEffectTestSupport.h"
#include "slot/reels/ReelsTestSupport.h"
#include "slot/reels/SlotView.h"
#include "slot/rewards/RewardsService.h"
#include "slot/screen/SlotScreenBuilder.h"
#include "social/interfaces/IChallengesService.h"
#include "store/interfaces/NullSalesService.h"

namespace Tovu::Slot::Testing {

// Records the out-of-spins offers asked for; every call resolves at once.
class RecordingSalesService final : public Services::NullSalesService {
public:
    // Locations in the order they were asked for, repeats included.
    std::vector<Store::SpecialOfferLocations> shown;

    Engine::Promise<> ShowOfferPopups(Store::SpecialOfferLocations location) override {
        shown.push_back(location);
        return Engine::Promise<>::Resolved();
    }
};

// A live challenge as the slot sees it: its reel symbol's tile and its title.
class ScriptedChallengesService final : public Services::IChallengesService {
public:
    // Null until a test sets it, and handed out as it stands.
    std::shared_ptr<Engine::Texture2D> reelsIcon;
    std::string title = "Star Hunt";
    bool specialSymbolActive = false;

    Engine::Promise<> Init() override { return Engine::Promise<>::Resolved(); }
    bool IsChallengeReady() const override { return true; }
    bool HasActiveChallenge() const override { return true; }
    bool IsChallengeTimerActive() const override { return true; }
    bool WaitForCollect() const override { return false; }
    Engine::Promise<> ShowChallengesPopup(bool) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> CheckChallengeRewardPopup() override { return Engine::Promise<>::Resolved(); }
    void HandleChallengeActionComplete() override {}
    Engine::Color ProgressBarColor() const override { return Engine::Color::White(); }
    std::string ChallengeTitle() const override { return title; }
    std::shared_ptr<Engine::Texture2D> CurrentChallengeReelsIcon() const override { return reelsIcon; }
    bool IsComplete() const override { return false; }
    bool SpecialSymbolActive() const override { return specialSymbolActive; }
};

// The slot screen over `api` (set by the derived fixture before Build).
class SlotScreenTest : public ::testing::Test {
protected:
    // Length of one simulated frame in seconds. As a float it lies slightly above the exact 1/60,
    // which matters where a duration is divided by it.
    static constexpr float kDt = 1.f / 60.f;

    SlotScreenTest() {
        h.scene();
        // The provider and the two file loaders are set on shared objects, and the destructor does
        // not take them back, so they stay in place after the test.
        Engine::AssetDatabase::Shared().SetProvider(
            std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
        Engine::AudioClip::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
        Engine::ImageAssets::RegisterFileLoaders(Engine::AssetTypeRegistry::Shared());
        dispatcher = Analytics::Services::AnalyticsDispatcher::Create();
        // The sink is built on a reference to the dispatcher, so the dispatcher has to exist first
        // and be released later.
        analytics = std::make_unique<Analytics::RecordingAnalyticsSink>(*dispatcher);
        anticipation = Anticipation::ReelsAnticipationService::Load();
    }
    ~SlotScreenTest() override {
        // Drops the sink while the dispatcher is still held, then the wired state, before the
        // other members go. The player model stays alive through `user`, so the subscriptions made
        // on it can still be released afterwards.
        analytics.reset();
        wired.reset();
    }

    // Wires the state manager to `api` and builds the screen.
    // The services go into the locator current now (a fixture may have made a new one).
    void Build(std::shared_ptr<Services::API::ApiService> api) {
        auto& locator = *Services::ServiceLocator::Current();
        locator.Register<Audio::ISoundService>(sound);
        locator.Register<Services::ISalesService>(sales);
        locator.Register<Analytics::Services::AnalyticsDispatcher>(dispatcher);
        locator.Register<Anticipation::IReelsAnticipationService>(anticipation);
        // Comes before everything below that needs the player model, because the model belongs to
        // the state created here.
        wired = std::make_unique<Services::Testing::WiredState>(api);
        user = wired->state->userModel;
        rewards = Rewards::RewardsService::Load();
        // The service gets both models and the api before Init runs further down, so Init finds
        // them set.
        rewards->claimableRewardsModel = wired->state->claimableRewardsListModel;
        rewards->userModel = user;
        rewards->apiService = api;
        // Asks for the current locator again instead of using `locator`, so the rewards go into
        // whichever one is current after the wiring above.
        Services::ServiceLocator::Current()->Register<Rewards::IRewardsService>(rewards);
        rewards->Init();
        GFX::RegisterFlyEffectTemplates(user->spinConfig);
        RegisterCoinsFountainTemplates();

        // Declared outside the block because it is the parent for the screen and the markers after
        // the build scope has closed.
        Engine::Canvas* canvas = nullptr;
        {
            Engine::SceneManager::BuildScope build;
            canvas = Engine::UiFactory::CreateCanvas("GameCanvas");
        }
        SlotScreenWiring wiring;
        // The fixture and the wiring hold the same channel and variable objects. A test that
        // raises requestSpin or sets bet therefore acts on exactly what the screen was given.
        wiring.requestSpinEvent = requestSpin;
        wiring.errorEvent = errorEvent;
        wiring.attackEvent = attackEvent;
        wiring.lootEvent = lootEvent;
        wiring.userDataUpdated = userDataUpdated;
        wiring.apiService = api;
        wiring.userModel = user;
        wiring.pendingActionsCount = pending;
        wiring.betMultiplier = bet;
        wiring.autoSpin = autoSpin;
        wiring.isSpinning = isSpinning;
        wiring.visibleShields = visibleShields;
        wiring.sfxOn = sfxOn;
        wiring.soundService = sound;
        screen = BuildSlotScreen(canvas->transform(), wiring);
        // The flights' destinations, which the game's top bar carries.
        {
            Engine::SceneManager::BuildScope build;
            // Six markers spaced 80 apart: x runs -200, -120, -40, 40, 120, 200, which centres the
            // row on 0.
            float x = -200;
            for (const char* type : {"TopBarGold", "Spins", "Shields", "Shield1", "Shield2", "Shield3"}) {
                Engine::RectTransform* marker = Engine::UiFactory::CreateRect(
                    type, canvas->transform(), Engine::Vec2(40, 40), Engine::Vec2(x, 440));
                // The name serves twice, as the object's name and as the target type that a flight
                // is matched with.
                marker->gameObject()->AddComponent<GFX::CollectAnimationTarget>()->type = type;
                x += 80;
            }
        }
        // Keeps the view's order, so index i here is the number in the journal's "stop" entries.
        for (const auto& reel : screen.view->slotReelViews) {
            reels.push_back(reel.Get());
        }
        // Needs the player model and the controller, so it follows the build. It precedes the
        // first tick, so notices raised in that tick reach the journal.
        Listen();
        // Goes past Frame: the counter stays at 0 and no reel stop is looked for.
        h.Tick(kDt);
    }

    // ---- The journal: one entry per notice or raise, with the frame it happened in.
    struct Entry {
        std::string what;
        int frame;
    };
    // Names in the order they were noted, from `fromFrame` on, that frame included. With "gold" in
    // frame 3 and "stop0" in frame 4, Journal(4) gives just "stop0".
    std::vector<std::string> Journal(int fromFrame = 0) const {
        std::vector<std::string> out;
        for (const Entry& e : journal) {
            if (e.frame >= fromFrame) {
                out.push_back(e.what);
            }
        }
        return out;
    }
    // Frame of the first entry with this name; later repeats are not seen. The result is -1 when
    // it has not happened, which also compares as earlier than any real frame, so a test of order
    // should check for -1 as well.
    int FrameOf(const std::string& what) const {
        for (const Entry& e : journal) {
            if (e.what == what) {
                return e.frame;
            }
        }
        return -1;
    }
    void Note(const std::string& what) { journal.push_back({what, frame}); }

    // One frame, after which each reel that came to rest in it is noted ("stop0" ... "stop2").
    void Frame() {
        // Runs before the tick, so a change made here is already in force in this frame.
        if (beforeFrame) {
            beforeFrame();
        }
        h.Tick(kDt);
        // Raised between the tick and the reel check. In the first call, a notice raised during
        // the tick is dated 0 while a reel that stopped in the same tick is dated 1, so such a
        // pair lies one frame apart in the journal.
        ++frame;
        for (std::size_t i = 0; i < reels.size(); ++i) {
            const bool idle = reels[i]->state() == SlotReelView::State::Idle;
            // Notes the change from moving to idle, so a resting reel is not noted again each
            // frame. A reel that starts and stops within one tick leaves no entry, since the state
            // is sampled once per frame.
            if (idle && wasSpinning[i]) {
                Note("stop" + std::to_string(i));
            }
            wasSpinning[i] = !idle;
        }
        // Runs last, when the stops of this frame are in the journal already.
        if (onFrame) {
            onFrame();
        }
    }
    // Steps until `done` holds and tells whether it did. The condition is tested before each
    // frame, so one that already holds costs no frame.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
        // The fraction is cut off. Dividing 30 by the float step gives just under 1800, so the
        // default limit is 1799 frames.
        for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        // Looks once more, so a condition met by the very last frame counts.
        return done();
    }
    void RunFor(double seconds) {
        // The added 0.5 rounds to the nearest frame. For half a second the quotient is just under
        // 30; rounding gives 30 frames where plain truncation would give 29.
        for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5); ++i) {
            Frame();
        }
    }
    // Both parts are needed: the controller may have finished spinning while actions it set off
    // are still counted as pending.
    bool Idle() const { return !screen.controller->SpinningOrAutoSpin() && pending->value == 0; }

    // The symbol name each reel shows now.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (SlotReelView* reel : reels) {
            const int index = Testing::VisibleSymbol(*reel);
            // A reel with no visible symbol (negative index) or no symbol order gives "?", so the
            // result has one entry per reel and positions still match. An index past the end of
            // the order throws from at().
            out.push_back(index >= 0 && reel->reelSymbolOrder ? reel->reelSymbolOrder->list.at(index) : "?");
        }
        return out;
    }

    // Declared first, so it is destroyed last, after the screen and the subscriptions that were
    // made over it.
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    std::shared_ptr<GFX::Testing::RecordingSoundService> sound =
        std::make_shared<GFX::Testing::RecordingSoundService>();
    std::shared_ptr<RecordingSalesService> sales = std::make_shared<RecordingSalesService>();
    std::shared_ptr<Analytics::Services::AnalyticsDispatcher> dispatcher;
    std::unique_ptr<Analytics::RecordingAnalyticsSink> analytics;
    std::shared_ptr<Anticipation::ReelsAnticipationService> anticipation;
    std::shared_ptr<Rewards::RewardsService> rewards;
    std::unique_ptr<Services::Testing::WiredState> wired;
    std::shared_ptr<User::UserModel> user;

    std::shared_ptr<Core::Events::GameEvent> requestSpin = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::Events::GameEventArg> errorEvent = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> attackEvent = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEventArg> lootEvent = std::make_shared<Core::Events::GameEventArg>();
    std::shared_ptr<Core::Events::GameEvent> userDataUpdated = std::make_shared<Core::Events::GameEvent>();
    // Shared with the screen; Idle reads it to see whether work is still outstanding.
    std::shared_ptr<Core::CounterVar> pending = std::make_shared<Core::CounterVar>();
    std::shared_ptr<Core::IntVar> bet = std::make_shared<Core::IntVar>();
    std::shared_ptr<Core::BoolVar> autoSpin = std::make_shared<Core::BoolVar>();
    std::shared_ptr<Core::BoolVar> isSpinning = std::make_shared<Core::BoolVar>();
    std::shared_ptr<Core::IntVar> visibleShields = std::make_shared<Core::IntVar>();
    std::shared_ptr<Core::BoolVar> sfxOn = std::make_shared<Core::BoolVar>();

    // Filled by Build, as are `reels`, `user`, `rewards` and `wired`; until then there is nothing
    // here to drive.
    SlotScreen screen;
    // Plain pointers that own nothing; the reels have to outlive their use here.
    std::vector<SlotReelView*> reels;
    std::vector<Entry> journal;
    std::vector<std::any> attacks;
    std::vector<std::any> loots;
    // Holds just the payloads that really were ErrorEventArgs, so it can be shorter than the count
    // of "error" entries in the journal.
    std::vector<Error::ErrorEventArgs> errors;
    // The type string of each settled spin, in order; the journal has the same string behind
    // "settled:".
    std::vector<std::string> settled;
    std::function<void()> beforeFrame;
    std::function<void()> onFrame;
    // Number of Frame calls so far.
    int frame = 0;

private:
    // Connects the notices to the journal. The values of the three counters are ignored because
    // the moment of the change is what gets recorded; a test reads the amounts from the model.
    void Listen() {
        subscriptions.Add(user->gold->Updated, [this](std::int64_t) { Note("gold"); });
        subscriptions.Add(user->spinConfig->Updated, [this](const User::SpinData&) { Note("spins"); });
        subscriptions.Add(user->shieldModel->Updated, [this](const Data::ShieldData&) { Note("shields"); });
        subscriptions.Add(screen.controller->SpinSettled, [this](const std::string& type) {
            settled.push_back(type);
            Note("settled:" + type);
        });
        channelSubscriptions.push_back(attackEvent->Subscribe([this](const std::any& a) {
            attacks.push_back(a);
            Note("attack");
        }));
        channelSubscriptions.push_back(lootEvent->Subscribe([this](const std::any& a) {
            loots.push_back(a);
            Note("loot");
        }));
        channelSubscriptions.push_back(errorEvent->Subscribe([this](const std::any& a) {
            // The pointer form of any_cast gives null for another payload type where the reference
            // form would throw, so a raise with a different payload is still noted below.
            if (const auto* args = std::any_cast<Error::ErrorEventArgs>(&a)) {
                errors.push_back(*args);
            }
            Note("error");
        }));
    }

    // The handlers capture `this`. Both holders are declared after the journal and the payload
    // lists, so they are destroyed before the lists their handlers write to.
    Engine::Subscriptions subscriptions;
    std::vector<Engine::Subscription> channelSubscriptions;
    // Indexed like `reels`, so the screen may have at most three. All start as resting, which
    // keeps a reel that is idle from the outset out of the journal.
    bool wasSpinning[3] = {false, false, false};
};

}  // namespace Tovu::Slot::Testing
