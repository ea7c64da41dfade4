// The live challenge: what no challenge, a failed pack and a loaded pack give, the countdown's end around a
// spin, and the popups that are not built yet.
#include "social/services/ChallengesService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "server/timers/ICountdownTimerService.h"
#include "social/services/ServicesTestSupport.h"

namespace Tovu::Social {
namespace {

using Challenges::ChallengesConfigData;
using Challenges::ChallengesStateData;
using PackPromise = Engine::Promise<std::shared_ptr<Engine::AssetPack>>;

// Countdowns kept by hand: the test calls their completion.
class ManualCountdowns final : public Timers::ICountdownTimerService {
public:
    // Keeps both callbacks so that a test can play the clock, calling onProgress or onComplete at
    // the moment it wants.
    struct Timer {
        Engine::UtcTime date;
        Timers::TimerData::CompleteCallback onComplete;
        Timers::TimerData::ProgressCallback onProgress;
    };
    std::map<std::string, Timer> timers;
    // Counts starts and is not lowered by Cancel, so a restarted countdown can be told from one
    // that was left running.
    int started = 0;

    std::string StartTimer(Engine::UtcTime date, Timers::TimerData::CompleteCallback onComplete,
                           Timers::TimerData::ProgressCallback onProgress) override {
        // The ids run "timer-1", "timer-2" and so on. None is empty, so none can match the
        // service's timerId_ before its first start.
        const std::string id = "timer-" + std::to_string(++started);
        timers[id] = Timer{date, std::move(onComplete), std::move(onProgress)};
        return id;
    }
    // Erasing an id that is not in the map does nothing, so cancelling twice is harmless.
    void Cancel(const std::string& id) override { timers.erase(id); }
    // The service cancels by id, so the overload by date has nothing to do here.
    void Cancel(Engine::UtcTime) override {}
    void CancelAll() override { timers.clear(); }
};

// A challenge pack on disk: its bundle config and a reel symbol.
class PackOnDisk {
public:
    // The process id in the directory name keeps test processes that run side by side out of each
    // other's files.
    PackOnDisk()
        : root_(std::filesystem::temp_directory_path() /
                ("tovu-challenge-pack-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_);
        std::ofstream(root_ / "config.json")
            << R"({"$type":"ChallengeBundleConfig","challengeTitle":"Attack Blast",)"
            << R"("progressBarColor":{"r":0,"g":0.5,"b":1,"a":1}})";
        std::ofstream(root_ / "reels.tex") << "2x2";
        types_.Register<Challenges::ChallengeBundleConfig>(Challenges::ChallengeBundleConfig::kTypeName);
        // The file's text is ignored: any .tex file gives a blank 2 by 2 texture, which is the
        // width the icon test expects.
        types_.RegisterFileLoader(".tex", [](const std::string&, const std::string&) {
            return std::make_shared<Engine::Texture2D>(2, 2);
        });
    }
    ~PackOnDisk() { std::filesystem::remove_all(root_); }

    // The pack gets a pointer to types_ and the path of the directory, so this object has to
    // outlive the packs it makes.
    std::shared_ptr<Engine::AssetPack> Make(const std::string& name, bool withReels = true) {
        std::map<std::string, std::string> files{{"ChallengeBundleConfig", "config.json"}};
        // Without the reels file the pack does not list the icon at all, which is the case where
        // the loader answers null.
        if (withReels) {
            files["challenge_reels_icon"] = "reels.tex";
        }
        return std::make_shared<Engine::AssetPack>(name, "1", root_, files, false, &types_);
    }

private:
    std::filesystem::path root_;
    Engine::AssetTypeRegistry types_;
};

// Wires a service to hand-held countdowns, fresh models and a fetch that answers at once, so Init
// has finished by the time it returns. The configuration and state models start without a value,
// meaning no challenge until Configure is called.
struct Fixture {
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    // Declared before the service, and so destroyed after it: the service's loader may still hold
    // a pack that uses the disk's directory and type registry.
    PackOnDisk disk;
    std::shared_ptr<ManualCountdowns> countdowns = std::make_shared<ManualCountdowns>();
    std::shared_ptr<ChallengesService> service = std::make_shared<ChallengesService>();
    // The pack names asked for, in order and including those whose fetch then fails.
    std::vector<std::string> fetched;
    bool failFetch = false;
    int ended = 0;
    int completed = 0;

    Fixture() {
        Services::ServiceLocator::Current()->Register<Timers::ICountdownTimerService>(countdowns);
        // The field's built-in default is not empty and would win over the bundle id a test
        // configures.
        service->debugBundleId.clear();
        service->challengesConfigModel = std::make_shared<ChallengesService::ConfigModel>();
        service->challengesStateModel = std::make_shared<ChallengesService::StateModel>();
        service->claimableRewardsListModel = std::make_shared<Rewards::ClaimableRewardsListModel>();
        service->isSpinning = std::make_shared<Core::BoolVar>();
        // Channels and flags are set before any Init, which hooks the flag and copies the progress
        // channel. The progress channel is left null here; the test that needs one sets it.
        service->challengeEndedEvent = std::make_shared<Core::Events::GameEvent>();
        service->challengeCompleteEvent = std::make_shared<Core::Events::GameEvent>();
        service->challengeEndedEvent->RegisterListener([this] { ++ended; });
        service->challengeCompleteEvent->RegisterListener([this] { ++completed; });
        // Replaces the asset loader. The name check in LoadAssets runs before it, so an invalid
        // name does not reach fetched.
        service->challengeAssetLoader->fetchPack = [this](const std::string& name) {
            fetched.push_back(name);
            if (failFetch) {
                return PackPromise::Rejected(Engine::IOException("no such pack"));
            }
            return PackPromise::Resolved(disk.Make(name));
        };
    }
    // A negative left puts the end date in the past. Calling this after Init changes just the
    // model: the loaded pack stays, and so does the running countdown with its old date.
    void Configure(const std::string& bundleId, std::chrono::seconds left = std::chrono::hours(24),
                   const std::string& slotSymbol = "challenge") {
        ChallengesConfigData config;
        config.id = "beginner_attack";
        config.bundleId = bundleId;
        config.endDate = Engine::Time::UtcNow() + left;
        config.challengesCount = 3;
        config.slotSymbol = slotSymbol;
        service->challengesConfigModel->SetValue(config);
    }
    // Builds a new state each time, so a claim token from an earlier call is gone unless it is
    // passed again.
    void SetState(int index, int progress, const std::string& claimToken = {}) {
        ChallengesStateData state;
        state.activeChallengeIndex = index;
        state.progressValue = progress;
        state.claimToken = claimToken;
        service->challengesStateModel->SetValue(state);
    }
    // Looks for a part of a line, so a test need not know what else the logger adds around the
    // message.
    bool Logged(const std::string& part) const {
        const auto lines = capture.CrashLines();
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
};

TEST(ChallengesServiceTest, WithoutAChallengeInitResolvesAtOnceAndNothingIsReady) {
    // The two ways to have no challenge: a model without a value, and a config whose bundle id is
    // empty.
    for (const bool emptyId : {false, true}) {
        Fixture x;
        if (emptyId) {
            x.Configure("");
        }
        const auto init = x.service->Init();
        EXPECT_TRUE(init.IsResolved());
        // An empty list shows that Init returned before asking the loader for anything.
        EXPECT_TRUE(x.fetched.empty());
        EXPECT_FALSE(x.service->HasActiveChallenge());
        EXPECT_FALSE(x.service->IsChallengeReady());
        EXPECT_FALSE(x.service->IsChallengeTimerActive());
        EXPECT_FALSE(x.service->SpecialSymbolActive());
        EXPECT_EQ(x.service->ChallengeTitle(), "");
        EXPECT_EQ(x.service->ProgressBarColor(), Engine::Color::White());
        EXPECT_EQ(x.service->CurrentChallengeReelsIcon(), nullptr);
        EXPECT_TRUE(x.service->ShowChallengesPopup(true).IsResolved());
        EXPECT_TRUE(x.service->CheckChallengeRewardPopup().IsResolved());
        EXPECT_EQ(x.countdowns->started, 0);
    }
}

TEST(ChallengesServiceTest, TheDebugIdWinsWhenSetAndThePackNameIsLowerCasedWhole) {
    Fixture x;
    x.Configure("Attack_Blast");
    x.service->Init();
    // The config still names Attack_Blast, so the second fetch shows the debug id taking its
    // place.
    x.service->debugBundleId = "Loot_Mania";
    x.service->Init();
    EXPECT_EQ(x.fetched, (std::vector<std::string>{"challenges/attack_blast", "challenges/loot_mania"}));
}

TEST(ChallengesServiceTest, APackThatCannotBeFetchedLeavesTheChallengeNotReadyAndInitResolves) {
    Fixture x;
    x.failFetch = true;
    x.Configure("attack_blast");
    const auto init = x.service->Init();
    EXPECT_TRUE(init.IsResolved());
    // The configured challenge remains active; it is the missing pack that keeps it from being
    // ready.
    EXPECT_TRUE(x.service->HasActiveChallenge());
    EXPECT_FALSE(x.service->IsChallengeReady());
    EXPECT_TRUE(x.Logged("can't load challenge bundle at challenges/attack_blast"));
    // The countdown is started just after a successful load, so a failed one leaves no timer
    // behind.
    EXPECT_EQ(x.countdowns->started, 0);
    EXPECT_EQ(x.service->ChallengeTitle(), "");
}

TEST(ChallengesServiceTest, AServerIdThatIsNoPackNameIsNeverFetched) {
    // The prefix goes on before the check, so the names tested are "challenges/../../etc",
    // "challenges/a//b" and "challenges//abs".
    for (const std::string id : {"../../etc", "a//b", "/abs"}) {
        Fixture x;
        x.Configure(id);
        // A refused name gives false from the loader, and Init resolves just as it does after a
        // failed fetch.
        EXPECT_TRUE(x.service->Init().IsResolved());
        EXPECT_TRUE(x.fetched.empty()) << id;
        EXPECT_FALSE(x.service->IsChallengeReady());
    }
}

TEST(ChallengesServiceTest, ALoadedPackGivesTitleColourReelSymbolAndTheCountdown) {
    Fixture x;
    x.Configure("attack_blast");
    EXPECT_TRUE(x.service->Init().IsResolved());
    EXPECT_TRUE(x.service->IsChallengeReady());
    EXPECT_TRUE(x.service->IsChallengeTimerActive());
    EXPECT_TRUE(x.service->SpecialSymbolActive());
    EXPECT_EQ(x.service->ChallengeTitle(), "Attack Blast");
    // These are the pack's values. The config class starts out red and the fallback is white, so
    // neither could pass for them.
    EXPECT_EQ(x.service->ProgressBarColor(), (Engine::Color{0, 0.5f, 1, 1}));
    const auto icon = x.service->CurrentChallengeReelsIcon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->width(), 2);
    ASSERT_EQ(x.countdowns->timers.size(), 1u);
    // The timer gets the end date itself rather than a duration.
    EXPECT_EQ(x.countdowns->timers.begin()->second.date, x.service->challengesConfigModel->value->endDate);

    // No slot symbol configured, or the end date passed: no special symbol.
    x.Configure("attack_blast", std::chrono::hours(24), "");
    EXPECT_FALSE(x.service->SpecialSymbolActive());
    // No new Init is needed: the queries read the changed model while the pack is still held, so
    // the challenge is ready but its time is up.
    x.Configure("attack_blast", -std::chrono::seconds(1));
    EXPECT_TRUE(x.service->IsChallengeReady());
    EXPECT_FALSE(x.service->IsChallengeTimerActive());
    EXPECT_FALSE(x.service->SpecialSymbolActive());
}

TEST(ChallengesServiceTest, TheCountdownsProgressReachesTheTimerChannelAsATimeSpan) {
    Fixture x;
    x.service->challengeTimerProgressEvent = std::make_shared<Core::Events::GameEventArg>();
    std::vector<Timers::TimeSpan> heard;
    // The any_cast throws if the value is anything but a TimeSpan, so this also checks the type
    // that is sent.
    x.service->challengeTimerProgressEvent->RegisterListener(
        [&](const std::any& value) { heard.push_back(std::any_cast<Timers::TimeSpan>(value)); });
    x.Configure("attack_blast");
    x.service->Init();
    // Plays one tick of the clock with 90 seconds left.
    x.countdowns->timers.begin()->second.onProgress(std::chrono::seconds(90));
    EXPECT_EQ(heard, (std::vector<Timers::TimeSpan>{std::chrono::seconds(90)}));
}

TEST(ChallengesServiceTest, InitAgainKeepsOneCountdownAndOneSpinListener) {
    Fixture x;
    x.Configure("attack_blast");
    x.service->Init();
    x.service->Init();
    // Both passes start a timer, "timer-1" and then "timer-2", and the second cancels the first
    // before starting its own.
    EXPECT_EQ(x.countdowns->started, 2);
    EXPECT_EQ(x.countdowns->timers.size(), 1u);  // the first was cancelled
    // SetAndNotify reaches the listener that Init added, and that listener sets the wait.
    x.service->isSpinning->SetAndNotify(true);
    EXPECT_TRUE(x.service->WaitForCollect());
    x.service->HandleChallengeActionComplete();
    EXPECT_FALSE(x.service->WaitForCollect());
    // The end date is still a day away, so handling a finished spin does not announce the end.
    EXPECT_EQ(x.ended, 0);
}

TEST(ChallengesServiceTest, TheEndDuringASpinIsRaisedWhenTheSpinsHandlingCompletes) {
    Fixture x;
    x.Configure("attack_blast");
    x.service->Init();
    x.service->isSpinning->SetAndNotify(true);
    EXPECT_TRUE(x.service->WaitForCollect());

    x.Configure("attack_blast", -std::chrono::seconds(1));  // the end date passes mid-spin
    // The timer was started with the old date and would not be due yet; the test fires it by hand
    // to act out the end. The spinning flag is still true, so the event is held back.
    x.countdowns->timers.begin()->second.onComplete();
    EXPECT_EQ(x.ended, 0);
    // The reels stopping raises nothing by itself. The call on the next line finds the date passed
    // and no claim pending, and raises the held event.
    x.service->isSpinning->SetValue(false);
    x.service->HandleChallengeActionComplete();
    EXPECT_EQ(x.ended, 1);
    EXPECT_FALSE(x.service->WaitForCollect());
}

TEST(ChallengesServiceTest, APendingClaimHoldsTheEndBackAndCompleteIsRaisedFromTheState) {
    Fixture x;
    x.Configure("attack_blast");
    x.service->Init();
    // The token goes into the state model, which is where the ended checks look, and not into the
    // rewards list.
    x.SetState(2, 0, "claim-1");
    x.Configure("attack_blast", -std::chrono::seconds(1));
    x.countdowns->timers.begin()->second.onComplete();
    // Both paths to the ended event are tried, the countdown's and the spin's, and the token
    // blocks each.
    x.service->HandleChallengeActionComplete();
    EXPECT_EQ(x.ended, 0);

    // This state carries no claim token and the end date has passed. CheckIfComplete looks at
    // neither: an active config and the complete flag are enough.
    ChallengesStateData complete;
    complete.isComplete = true;
    x.service->challengesStateModel->SetValue(complete);
    x.service->CheckIfComplete();
    EXPECT_EQ(x.completed, 1);
    EXPECT_TRUE(x.service->IsComplete());
}

TEST(ChallengesServiceTest, TheDescriptionPopupIsNotBuiltAndThePostLoginRuleSkipsIt) {
    Fixture x;
    x.Configure("attack_blast");
    x.service->Init();
    // A state with nothing done yet, so even the call after a login goes on to the popup and gets
    // its rejection.
    x.SetState(0, 0);
    EXPECT_TRUE(
        Engine::IsException<Engine::NotSupportedException>(x.service->ShowChallengesPopup(true).error()));
    EXPECT_TRUE(x.service->ShowChallengesPopup(false).IsRejected());
    // Index 1 with progress 0 means an earlier challenge of the set is behind the player, which is
    // enough to skip the popup after a login.
    x.SetState(1, 0);
    EXPECT_TRUE(x.service->ShowChallengesPopup(true).IsResolved());
    // Progress alone is enough too, even at the first index.
    x.SetState(0, 25);
    EXPECT_TRUE(x.service->ShowChallengesPopup(true).IsResolved());
    // The same progress does not matter outside a login.
    EXPECT_TRUE(x.service->ShowChallengesPopup(false).IsRejected());
}

TEST(ChallengesServiceTest, ARewardCycleWithoutAProgressBarShowsNothingAndClearsTheWait) {
    Fixture x;
    x.Configure("attack_blast");
    x.service->Init();
    // The source has to equal kClaimSource, as ClaimToken searches the list by it.
    Rewards::ClaimableRewards claim;
    claim.claimToken = "claim-7";
    claim.source = "challenges";
    x.service->claimableRewardsListModel->SetValue({claim});
    EXPECT_EQ(x.service->ClaimToken(), "claim-7");
    // Sets the wait first, so the last check shows a flag that was really cleared and not one that
    // was false all along.
    x.service->isSpinning->SetAndNotify(true);
    EXPECT_TRUE(x.service->CheckChallengeRewardPopup().IsResolved());
    EXPECT_FALSE(x.service->WaitForCollect());
}

TEST(ChallengesServiceTest, TheAssetSharesItsModelsAndChannelsByPath) {
    Engine::EngineHarness h;
    // Names just some of the members, to show what the reader does with those left out.
    h.resources->Add(
        "ChallengesService.json",
        R"({"$type":"ChallengesService","challengesConfigModel":"Models/ChallengesConfigModel",)"
        R"("isSpinning":"Variables/IsSpinning","challengeEndedEvent":"Events/ChallengeEndedEvent",)"
        R"("challengeAssetLoader":{"challengeReelsIconAssetPath":"reels"},"debugBundleId":""})");
    const auto service = ChallengesService::Load();
    ASSERT_NE(service, nullptr);
    // Compares pointers: the service must hold the same model object that others reach by this
    // path, or it would not see what they write.
    EXPECT_EQ(service->challengesConfigModel,
              Engine::AssetReference::Shared<ChallengesService::ConfigModel>("Models/ChallengesConfigModel"));
    EXPECT_EQ(service->isSpinning, Engine::AssetReference::Shared<Core::BoolVar>("Variables/IsSpinning"));
    EXPECT_NE(service->challengeEndedEvent, nullptr);
    EXPECT_EQ(service->challengeAssetLoader->challengeReelsIconAssetPath, "reels");
    // Not named in the JSON above, so the loader's default has to survive the partial read.
    EXPECT_EQ(service->challengeAssetLoader->bundleConfigAssetPath, "ChallengeBundleConfig");
    // The empty string has to be given in the asset, as leaving the member out would keep the
    // field's default.
    EXPECT_EQ(service->debugBundleId, "");
}

class ChallengesServiceAssetTest : public Testing::ShippedResourcesTest {};

// Checks the real asset file: a reference missing from it would leave a null pointer, which the
// service mostly passes over in silence.
TEST_F(ChallengesServiceAssetTest, LoadsFromItsShippedResourceWithItsModelsChannelsAndPackLoader) {
    const auto challenges = ChallengesService::Load();
    ASSERT_NE(challenges, nullptr);
    EXPECT_NE(challenges->challengesConfigModel, nullptr);
    EXPECT_NE(challenges->challengesStateModel, nullptr);
    EXPECT_NE(challenges->claimableRewardsListModel, nullptr);
    EXPECT_NE(challenges->isSpinning, nullptr);
    EXPECT_NE(challenges->challengeCompleteEvent, nullptr);
    EXPECT_NE(challenges->challengeEndedEvent, nullptr);
    EXPECT_NE(challenges->challengeTimerProgressEvent, nullptr);
    // With this false, LoadAssets logs an error and answers false without fetching.
    EXPECT_TRUE(challenges->challengeAssetLoader->bundlesActive);
    EXPECT_EQ(challenges->debugBundleId, "");          // the server's challenge, not a debug one
    EXPECT_EQ(ChallengesService::Load(), challenges);  // one object per path
}
}  // namespace
}  // namespace Tovu::Social
