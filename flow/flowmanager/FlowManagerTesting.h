/*
 * The service fakes append a line to one shared log when a call of interest arrives, which lets a
 * test compare the order of calls across services. Their promises are mostly settled on return, so
 * the flow runs on without waiting, while popups stay pending until the test calls Succeed or
 * Fail. Public fields on the fakes choose answers and failures and have to be set before the call
 * that reads them. The flow manager subclass writes its slot calls to the same kind of log.
 */
#pragma once

// Test support of the flow manager tests (included only by *_test.cpp files): recording services, popups that
// the tests settle by hand, a tutorial stand-in and a flow manager whose slot-machine calls are recorded.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "collectibles/interfaces/ICollectiblesFtueService.h"
#include "collectibles/interfaces/ICollectiblesService.h"
#include "core/popups/PromisePopup.h"
#include "core/popups/QuitDialog.h"
#include "covel/interfaces/NullCovelService.h"
#include "engine/async/Promise.h"
#include "flow/flowmanager/FlowManager.h"
#include "flow/flowmanager/IFlowTutorial.h"
#include "flow/menu/SideMenuController.h"
#include "flow/surfacing/GeneralMessagePopup.h"
#include "flow/surfacing/SoftUpdatePopup.h"
#include "server/timers/ICountdownTimerService.h"
#include "services/interfaces/IRateUsService.h"
#include "slot/collectpopups/TapToCollectPopup.h"
#include "slot/interfaces/IRewardsService.h"
#include "social/interfaces/BonusLinkException.h"
#include "social/interfaces/BonusLinkService.h"
#include "social/interfaces/IChallengesService.h"
#include "store/interfaces/NullSalesService.h"

namespace Tovu::Managers::FlowTesting {

// What the fakes were asked, in order, shared by all of them.
using CallLog = std::shared_ptr<std::vector<std::string>>;

// ---- Popups: each records what it was shown with; a test settles the top one through Settle.
class SettledByTest {
public:
    // One interface for popups whose bases differ in data and result types, so a test can settle a
    // popup without knowing its class.
    virtual ~SettledByTest() = default;
    virtual void Succeed() = 0;
    virtual void Fail() = 0;
};

// Makes a fresh exception on each call. The popups and the failing services reject with it, so a
// test can recognise a failure it caused by the text "test failure".
inline std::exception_ptr TestFailure() {
    return std::make_exception_ptr(std::runtime_error("test failure"));
}

// For popups that take no data and give no result. The empty OnAwake replaces the base class's own
// wake-up work.
class NamedTestPopup : public Core::PromisePopup<>, public SettledByTest {
public:
    void Succeed() override { ResolveLifeCycle(); }
    void Fail() override { RejectLifeCycle(TestFailure()); }

protected:
    void OnAwake() override {}
};

// For popups that take data but give no result. The explicit this-> in its methods is required,
// because the base depends on Data and its members are not found by plain name lookup.
template <class Data>
class NamedDataTestPopup : public Core::PromisePopup<Data>, public SettledByTest {
public:
    // Stays empty until the popup is handed its data, so a test can tell "never given data" from
    // "given default data".
    std::optional<Data> shown;
    void Succeed() override { this->ResolveLifeCycle(); }
    void Fail() override { this->RejectLifeCycle(TestFailure()); }

protected:
    void OnAwake() override {}
    void HandlePopupData(const Data& data) override { shown = data; }
};

class BoolResultTestPopup : public Core::PromisePopup<std::nullptr_t, bool>, public SettledByTest {
public:
    // Read when Succeed runs, not when the popup opens, so a test may still change it while the
    // popup is showing. With false the promise still resolves, carrying false; only Fail rejects
    // it.
    bool answer = true;
    void Succeed() override { ResolveLifeCycle(answer); }
    void Fail() override { RejectLifeCycle(TestFailure()); }

protected:
    void OnAwake() override {}
    void HandlePopupData(const std::nullptr_t&) override {}
};

class TestTapToCollectPopup : public Rewards::TapToCollectPopup, public SettledByTest {
public:
    void Succeed() override { ResolveLifeCycle(); }
    void Fail() override { RejectLifeCycle(TestFailure()); }

protected:
    void OnAwake() override {}
    // Stores the popup data in the inherited member and does nothing else with it, so a test can
    // read what the popup was asked to show.
    void HandlePopupData(const Rewards::TapToCollectData& popupData) override { data = popupData; }
};

// Unlike most popups here, this one leaves OnAwake alone, so the base class's version still runs.
class TestGeneralMessagePopup : public Surfacing::GeneralMessagePopup, public SettledByTest {
public:
    std::string message;
    void Succeed() override { ResolveLifeCycle(); }
    void Fail() override { RejectLifeCycle(TestFailure()); }

protected:
    void HandlePopupData(const std::string& data) override { message = data; }
};

class TestSoftUpdatePopup : public Surfacing::Scripts::SoftUpdatePopup, public SettledByTest {
public:
    void Succeed() override { ResolveLifeCycle(); }
    void Fail() override { RejectLifeCycle(TestFailure()); }

protected:
    void OnAwake() override {}
    // Emptied along with OnAwake, so opening the popup runs none of the base class's opening work.
    void HandlePopupOpen() override {}
};

class TestQuitDialog : public UI::QuitDialog, public SettledByTest {
public:
    void Succeed() override { ResolveLifeCycle(); }
    void Fail() override { RejectLifeCycle(TestFailure()); }

protected:
    void OnAwake() override {}
};

// The side menu: succeeding picks `choice`.
class TestSideMenu : public SideMenu::SideMenuController, public SettledByTest {
public:
    // The value the menu's promise resolves with. Change it before Succeed to take another menu
    // path; Fail ignores it.
    std::string choice = "Gifts";
    void Succeed() override { ResolveLifeCycle(choice); }
    void Fail() override { RejectLifeCycle(TestFailure()); }

protected:
    void OnAwake() override {}
    // OnEnable is emptied as well as OnAwake, so enabling the menu does none of the base class's
    // work.
    void OnEnable() override {}
    void HandlePopupData(const std::string&) override {}
};

// ---- Services.
class RecordingCovelService : public Services::NullCovelService {
public:
    // The log pointer is used without a null check, here and in the other recording services, so
    // the test has to create the vector before constructing them.
    explicit RecordingCovelService(CallLog log) : log_(std::move(log)) {}
    int ActiveCovelIndex() const override { return 0; }
    // The current covel's pack carries no prefix: it is "covel_1", while
    // GetCovelBundleId("covel_2") gives "bundle_covel_2". That lets a test see which of the two
    // lookups was used.
    std::string CurrentCovelBundleId() const override { return "covel_1"; }
    // Every other covel's pack is named after its id.
    std::string GetCovelBundleId(const std::string& covelId) const override { return "bundle_" + covelId; }
    void CacheNextCovel() override { log_->push_back("CacheNextCovel"); }
    void PreloadCovels() override { log_->push_back("PreloadCovels"); }
    Engine::Promise<> SwitchToCurrentCovelBuildings(bool unloadOldCovel) override {
        // The flag becomes part of the entry, for example "SwitchToCurrentCovelBuildings:true".
        // The std::string wrapper is needed because two character literals cannot be joined with a
        // plus.
        log_->push_back(std::string("SwitchToCurrentCovelBuildings:") + (unloadOldCovel ? "true" : "false"));
        return Engine::Promise<>::Resolved();
    }
    // The flag is ignored and not logged, so a test cannot check it through this entry.
    Engine::Promise<> SwitchToCurrentCovel(bool) override {
        log_->push_back("SwitchToCurrentCovel");
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> ShowNewCovelRewardsIfNeeded() override {
        log_->push_back("ShowNewCovelRewardsIfNeeded");
        return Engine::Promise<>::Resolved();
    }
    // The entry names the service, so it stays distinct from the disposal of anything else sharing
    // the log.
    void Dispose() override { log_->push_back("CovelService.Dispose"); }

private:
    CallLog log_;
};

class RecordingRewardsService : public Rewards::IRewardsService {
public:
    // Handed out for the welcome bonus source alone; a request for another source gets an empty
    // string whatever is set here.
    std::string welcomeToken;
    // A claim succeeds at once with an empty list and leaves no log entry.
    Engine::Promise<Rewards::RewardItemList> ClaimRewards(const std::string&) override {
        return Engine::Promise<Rewards::RewardItemList>::Resolved({});
    }
    std::string GetClaimToken(const std::string& source) const override {
        return source == FlowManager::kWelcomeBonusSource ? welcomeToken : std::string();
    }
    std::optional<Rewards::RewardItemList> GetRewardsForClaimSource(const std::string&) const override {
        return std::nullopt;
    }
    std::vector<std::string> GetAllClaimedTokens(const std::string&) const override { return {}; }
    std::optional<Rewards::ClaimableRewards> GetBySource(const std::string&) const override {
        return std::nullopt;
    }
    std::string GetRewardTemplate(const Rewards::RewardItem&, bool) const override { return {}; }
    std::string GetRewardTemplate(Rewards::RewardTemplateType) const override { return {}; }
    std::string GetResourcePathFromType(const std::string&) const override { return {}; }
    void PlayRewardSound(const std::string&) override {}
    Engine::Promise<> AnimateRewardLayer(UI::GenericRewardsView*, bool) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> AnimateRewardView(UI::RewardView*, bool) override {
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> AnimateRewardItem(const std::shared_ptr<Rewards::RewardItem>&, Engine::Transform*,
                                        bool) override {
        return Engine::Promise<>::Resolved();
    }
    void HighlightBars(UI::GenericRewardsView*) override {}
    void HighlightBars(const Rewards::RewardItemList&) override {}
    void HideHighlightedBars() override {}
    // There is no top bar in these tests, so code that asks for one has to cope with null.
    Rewards::RewardsTopBar* TopBar() override { return nullptr; }
};

class ScriptedBonusLinkService : public Services::BonusLinkService {
public:
    explicit ScriptedBonusLinkService(CallLog log) : log_(std::move(log)) {}
    bool hasLink = false;
    // 0: the claim gives `rewards`; any other value: it fails with that code.
    int failureCode = 0;
    Rewards::RewardItemList rewards;
    // Returned by reference from BonusLinkReceivedEvent, so a test can raise this member and reach
    // the listeners that subscribed through the service.
    Engine::Event<> received;

    void Init() override {}
    Engine::Event<>& BonusLinkReceivedEvent() override { return received; }
    bool HasBonusLink() const override { return hasLink; }
    Engine::Promise<Rewards::RewardItemList> CollectReward() override {
        log_->push_back("CollectReward");
        // The link is used up before the outcome is decided, so a failed claim also leaves
        // HasBonusLink false and a later check does not find it again.
        hasLink = false;
        // With failureCode 7 the promise is rejected with a BonusLinkException built from 7 and
        // the rewards are not delivered; with 0 it resolves with them.
        if (failureCode != 0) {
            return Engine::Promise<Rewards::RewardItemList>::Rejected(
                std::make_exception_ptr(Campaigns::Exception::BonusLinkException(failureCode)));
        }
        return Engine::Promise<Rewards::RewardItemList>::Resolved(rewards);
    }

private:
    CallLog log_;
};

class RecordingSalesService : public Services::NullSalesService {
public:
    explicit RecordingSalesService(CallLog log) : log_(std::move(log)) {}
    bool failOffers = false;
    Engine::Promise<> ShowOfferPopups(Store::SpecialOfferLocations) override {
        // Logged before the outcome is chosen, so a failing offer still shows up as attempted.
        log_->push_back("ShowOfferPopups");
        return failOffers ? Engine::Promise<>::Rejected(TestFailure()) : Engine::Promise<>::Resolved();
    }
    Engine::Promise<> ShowOfferPopupWithName(const std::string& name) override {
        // The offer's name follows the colon in the entry. This call resolves even when failOffers
        // is set.
        log_->push_back("ShowOfferPopupWithName:" + name);
        return Engine::Promise<>::Resolved();
    }

private:
    CallLog log_;
};

class RecordingChallengesService : public Services::IChallengesService {
public:
    explicit RecordingChallengesService(CallLog log) : log_(std::move(log)) {}
    // Answers three queries at once: ready, active and timer running. A test cannot set them apart
    // through this field.
    bool ready = false;
    bool failRewardPopup = false;
    Engine::Promise<> Init() override { return Engine::Promise<>::Resolved(); }
    bool IsChallengeReady() const override { return ready; }
    bool HasActiveChallenge() const override { return ready; }
    bool IsChallengeTimerActive() const override { return ready; }
    bool WaitForCollect() const override { return false; }
    Engine::Promise<> ShowChallengesPopup(bool isPostLogin) override {
        // Records the post-login flag as well, giving "ShowChallengesPopup:true" or
        // "ShowChallengesPopup:false".
        log_->push_back(std::string("ShowChallengesPopup:") + (isPostLogin ? "true" : "false"));
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> CheckChallengeRewardPopup() override {
        log_->push_back("CheckChallengeRewardPopup");
        // The rejection comes after the entry is written, so a test can check both that the popup
        // was tried and that the flow carried on.
        return failRewardPopup ? Engine::Promise<>::Rejected(TestFailure()) : Engine::Promise<>::Resolved();
    }
    void HandleChallengeActionComplete() override {}
    Engine::Color ProgressBarColor() const override { return Engine::Color::White(); }
    std::string ChallengeTitle() const override { return {}; }
    std::shared_ptr<Engine::Texture2D> CurrentChallengeReelsIcon() const override { return nullptr; }
    bool IsComplete() const override { return false; }
    bool SpecialSymbolActive() const override { return false; }

private:
    CallLog log_;
};

class RecordingCollectiblesFtueService : public Services::ICollectiblesFtueService {
public:
    explicit RecordingCollectiblesFtueService(CallLog log) : log_(std::move(log)) {}
    Engine::Promise<> EnterStepForLocation(Collectibles::CollectiblesFtueLocation,
                                           Engine::Transform*) override {
        // The same entry is written for whichever location is passed, so the log does not tell
        // locations apart.
        log_->push_back("AlbumReelsStep");
        return Engine::Promise<>::Resolved();
    }
    // No location ever counts as complete, even after its step was entered, so a repeated check
    // can enter the step again.
    bool IsLocationComplete(Collectibles::CollectiblesFtueLocation) const override { return false; }
    void Init() override {}

private:
    CallLog log_;
};

class RecordingCountdownTimers : public Timers::ICountdownTimerService {
public:
    explicit RecordingCountdownTimers(CallLog log) : log_(std::move(log)) {}
    // The callbacks are dropped: a timer started here neither progresses nor completes, and its id
    // is empty.
    std::string StartTimer(Engine::UtcTime, Timers::TimerData::CompleteCallback,
                           Timers::TimerData::ProgressCallback) override {
        return {};
    }
    void Cancel(const std::string&) override {}
    void Cancel(Engine::UtcTime) override {}
    // Only the blanket cancel is logged; the two single cancels leave no trace.
    void CancelAll() override { log_->push_back("CancelAll"); }

private:
    CallLog log_;
};

// The tutorial: its run settles when the test says; tips resolve at once.
class ScriptedTutorial : public IFlowTutorial {
public:
    explicit ScriptedTutorial(CallLog log) : log_(std::move(log)) {}
    // Enter returns a copy of this member, so a test that wants to replace the promise has to do
    // so before the tutorial is entered.
    Engine::Promise<std::string> run;
    bool canSeeMultiBet = false;
    Engine::Promise<std::string> Enter() override {
        log_->push_back("Tutorial.Enter");
        return run;
    }
    // Returns a result of type "gold", which can be told apart in the log: passed to InitSlot it
    // is recorded as "SlotInit:gold".
    std::optional<Slot::SpinResult> GetEndSpinResult() const override {
        Slot::SpinResult result;
        result.type = "gold";
        return result;
    }
    bool CanSeeMultiBet() const override { return canSeeMultiBet; }
    bool CanSeeAutoSpin() const override { return false; }
    Engine::Promise<> EnterMultiBetStep(Engine::Transform*) override {
        // Only this tip is logged; the auto-spin and turbo-build tips resolve without an entry.
        log_->push_back("MultiBetTip");
        return Engine::Promise<>::Resolved();
    }
    Engine::Promise<> EnterAutoSpinStep(Engine::Transform*) override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<> EnterTurboBuildStep(Engine::Transform*) override {
        return Engine::Promise<>::Resolved();
    }

private:
    CallLog log_;
};

// A flow manager whose calls into the slot machine are written to the log.
class RecordingFlowManager : public FlowManager {
public:
    // Starts out null, since a component is not given the log through its constructor. It has to
    // be assigned before the first slot call, because the overrides below use it unchecked.
    CallLog log;
    // Keeps a copy of each reward set in call order, so the first element belongs to the first
    // "HandleActionReward" entry.
    std::vector<ClaimedRewards> handedRewards;

protected:
    void InitSlot(const std::optional<Slot::SpinResult>& result) override {
        // An empty result is logged as "SlotInit:random", a filled one with its type. None of the
        // three overrides calls the base, so no slot machine is needed.
        log->push_back(std::string("SlotInit:") + (result ? result->type : "random"));
    }
    void HandleSlotReward(const ClaimedRewards& rewards) override {
        log->push_back("HandleActionReward");
        handedRewards.push_back(rewards);
    }
    void ResumeSlot() override { log->push_back("SlotResume"); }
};

}  // namespace Tovu::Managers::FlowTesting
