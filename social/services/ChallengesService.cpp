/*
 * Runs the client side of a challenge from models that others fill in. Init loads the pack, then
 * hooks the spinning flag and starts a countdown to the end date. From there the end is announced
 * along one of two paths: by the countdown itself when the reels are still, or by
 * HandleChallengeActionComplete once a spin has been dealt with. Both hold the end back while the
 * state carries a claim token. The queries read the models afresh on each call, so a changed
 * config takes effect without another Init.
 */
#include "social/services/ChallengesService.h"

#include <any>
#include <utility>

#include "core/events/EventAssetTypes.h"
#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/variables/VariableAssetTypes.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "engine/time/Time.h"
#include "server/timers/ICountdownTimerService.h"

namespace Tovu::Social {

using Core::Logger::TovuLogger;

namespace {

void ReadChallengesAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    // The cast holds because this reader is registered together with the factory that makes a
    // ChallengesService.
    auto& service = static_cast<ChallengesService&>(asset);
    using Ref = Engine::AssetReference;
    service.challengesConfigModel = Ref::Read<ChallengesService::ConfigModel>(json, "challengesConfigModel");
    service.challengesStateModel = Ref::Read<ChallengesService::StateModel>(json, "challengesStateModel");
    service.claimableRewardsListModel =
        Ref::Read<Rewards::ClaimableRewardsListModel>(json, "claimableRewardsListModel");
    service.isSpinning = Ref::Read<Core::BoolVar>(json, "isSpinning");
    service.challengeCompleteEvent = Ref::Read<Core::Events::GameEvent>(json, "challengeCompleteEvent");
    service.challengeEndedEvent = Ref::Read<Core::Events::GameEvent>(json, "challengeEndedEvent");
    service.challengeTimerProgressEvent =
        Ref::Read<Core::Events::GameEventArg>(json, "challengeTimerProgressEvent");
    // The JSON is read into the loader that already exists, so a path the asset leaves out keeps
    // its default. An asset naming just the reels icon path still finds "ChallengeBundleConfig".
    if (const auto* loader = Engine::Detail::FindMember(json, "challengeAssetLoader");
        loader && loader->is_object()) {
        Engine::ReadJson(*loader, *service.challengeAssetLoader);
    }
    // A missing or null member keeps the non-empty default of the field. To follow the server's
    // bundle id, the asset has to spell out an empty string.
    if (const auto* id = Engine::Detail::FindMember(json, "debugBundleId"); id && !id->is_null()) {
        Engine::ReadJson(*id, service.debugBundleId);
    }
}

}  // namespace

void RegisterChallengesAssetTypes(Engine::AssetTypeRegistry& registry) {
    // One kind stands for its whole group here: when "GameEvent" is known, the other event kinds
    // are taken as known too. The same goes for "BoolVar" below.
    if (!registry.Has("GameEvent")) {
        Core::Events::RegisterEventAssetTypes(registry);
    }
    if (!registry.Has("BoolVar")) {
        Core::RegisterVariableAssetTypes(registry);
    }
    if (!registry.Has(Challenges::ChallengeBundleConfig::kTypeName)) {
        registry.Register<Challenges::ChallengeBundleConfig>(Challenges::ChallengeBundleConfig::kTypeName);
    }
    if (!registry.Has(ChallengesService::kTypeName)) {
        registry.Register(
            ChallengesService::kTypeName, [] { return std::make_shared<ChallengesService>(); },
            ReadChallengesAsset);
    }
}

std::shared_ptr<ChallengesService> ChallengesService::Load() {
    RegisterChallengesAssetTypes();
    return Engine::AssetDatabase::Shared().Load<ChallengesService>(Path);
}

// The spin listener and the countdown's completion both hold a bare this, so they are taken back
// before the object goes.
ChallengesService::~ChallengesService() {
    if (spinningSubscription_) {
        spinningSubscription_->Updated.Remove(this, &ChallengesService::OnSpinningUpdated);
    }
    // The timer service is held weakly. If it is already gone there is nothing left to cancel.
    if (auto timers = countdown_.lock()) {
        timers->Cancel(timerId_);
    }
}

// Null covers both a missing model and a model without a value. The pointer leads into the model's
// own storage, so fetch it again after the model changes instead of keeping it.
const Challenges::ChallengesConfigData* ChallengesService::Config() const {
    return challengesConfigModel && challengesConfigModel->value ? &*challengesConfigModel->value : nullptr;
}

const Challenges::ChallengesStateData* ChallengesService::State() const {
    return challengesStateModel && challengesStateModel->value ? &*challengesStateModel->value : nullptr;
}

// A config with an empty bundle id counts as no challenge, the same as no config at all.
bool ChallengesService::HasActiveChallenge() const {
    const auto* config = Config();
    return config != nullptr && !config->bundleId.empty();
}

// The end date plays no part here: a challenge whose time has run out stays ready while its pack
// and config are there.
bool ChallengesService::IsChallengeReady() const {
    return challengeAssetLoader && challengeAssetLoader->AssetsLoaded() && HasActiveChallenge();
}

bool ChallengesService::IsChallengeTimerActive() const {
    // Config() cannot be null after IsChallengeReady, so the order of the two tests matters. The
    // comparison is strict, so a challenge ending exactly now is over.
    return IsChallengeReady() && Config()->endDate > Engine::Time::UtcNow();
}

bool ChallengesService::IsComplete() const {
    const auto* state = State();
    return state != nullptr && state->isComplete;
}

bool ChallengesService::SpecialSymbolActive() const {
    return HasActiveChallenge() && IsChallengeTimerActive() && !Config()->slotSymbol.empty();
}

// This token comes from the rewards list. The checks that hold back the ended event look at the
// state model's claimToken instead, so the two can differ.
std::string ChallengesService::ClaimToken() const {
    if (!claimableRewardsListModel) {
        return {};
    }
    const auto* claim = claimableRewardsListModel->GetBySource(kClaimSource);
    return claim != nullptr ? claim->claimToken : std::string();
}

Engine::Color ChallengesService::ProgressBarColor() const {
    return IsChallengeReady() ? challengeAssetLoader->ProgressBarColor() : Engine::Color::White();
}

std::string ChallengesService::ChallengeTitle() const {
    return IsChallengeReady() ? challengeAssetLoader->ChallengeTitle() : std::string();
}

// Needs just a loaded pack, whereas the title and the colour also ask for an active challenge.
std::shared_ptr<Engine::Texture2D> ChallengesService::CurrentChallengeReelsIcon() const {
    return challengeAssetLoader && challengeAssetLoader->AssetsLoaded()
               ? challengeAssetLoader->CurrentChallengeReelsIcon()
               : nullptr;
}

Engine::Promise<> ChallengesService::Init() {
    waitForCollect_ = false;
    if (!HasActiveChallenge() || !challengeAssetLoader) {
        return Engine::Promise<>::Resolved();
    }
    // The debug id replaces the server's id but does not create a challenge: without an active
    // config, Init has already returned above.
    const std::string bundleId = debugBundleId.empty() ? Config()->bundleId : debugBundleId;
    // The callbacks settle their own copies of this promise, and the caller gets the result
    // through the one returned.
    Engine::Promise<> done;
    challengeAssetLoader->LoadAssets(bundleId).Then(
        [this, done](bool loaded) {
            if (loaded) {
                // Init runs at every pass through the loading scene: one listener and one countdown.
                if (isSpinning && spinningSubscription_ != isSpinning) {
                    if (spinningSubscription_) {
                        spinningSubscription_->Updated.Remove(this, &ChallengesService::OnSpinningUpdated);
                    }
                    isSpinning->Updated.Add(this, &ChallengesService::OnSpinningUpdated);
                    // The subscribed flag is remembered apart from isSpinning, so the listener can
                    // be taken off the right object even after isSpinning has been replaced.
                    spinningSubscription_ = isSpinning;
                }
                // An exception leaving this callback would skip the Resolve below and leave the
                // caller waiting, so it is logged and dropped.
                try {
                    StartCountdown();
                } catch (...) {
                    TovuLogger::Error(std::current_exception(),
                                      std::string("Could not start the challenge countdown"));
                }
            }
            done.Resolve();
        },
        [done](const std::exception_ptr&) { done.Resolve(); });
    return done;
}

void ChallengesService::StartCountdown() {
    const auto timers = Services::ServiceLocator::TryGetS<Timers::ICountdownTimerService>();
    if (!timers || !HasActiveChallenge()) {
        return;
    }
    // The old timer must be cancelled before timerId_ is overwritten, or its id would be lost and
    // two countdowns would run.
    if (auto previous = countdown_.lock()) {
        previous->Cancel(timerId_);
    }
    // The progress callback holds the channel itself and not this. A channel assigned later is
    // picked up when the next countdown starts.
    auto progressChannel = challengeTimerProgressEvent;
    timerId_ = timers->StartTimer(
        Config()->endDate, [this] { OnChallengeTimerEnd(); },
        [progressChannel](Timers::TimeSpan left) {
            if (progressChannel) {
                // Listeners have to any_cast to exactly Timers::TimeSpan; std::any converts
                // nothing.
                progressChannel->Raise(std::any(left));
            }
        });
    countdown_ = timers;
}

// Only the start of a spin matters. A change to false leaves the flag set, since the wait lasts
// until the spin's result has been handled.
void ChallengesService::OnSpinningUpdated(bool spinning) {
    if (HasActiveChallenge() && spinning && IsChallengeTimerActive()) {
        waitForCollect_ = true;
    }
}

// If the time runs out during a spin, nothing is raised here and the timer does not fire again;
// HandleChallengeActionComplete finds the date passed and raises the event then.
void ChallengesService::OnChallengeTimerEnd() {
    const auto* state = State();
    const bool claimPending = state != nullptr && !state->claimToken.empty();
    if (!claimPending && !Spinning() && challengeEndedEvent) {
        challengeEndedEvent->Raise();
    }
}

// Nothing remembers that the event went out, so each call raises it again while the state says
// complete.
void ChallengesService::CheckIfComplete() {
    if (HasActiveChallenge() && IsComplete() && challengeCompleteEvent) {
        challengeCompleteEvent->Raise();
    }
}

void ChallengesService::HandleChallengeActionComplete() {
    waitForCollect_ = false;
    // Completion is announced before the end, so listeners hear the two in that order when both
    // are due.
    CheckIfComplete();
    const auto* state = State();
    const bool claimPending = state != nullptr && !state->claimToken.empty();
    if (HasActiveChallenge() && !claimPending && !IsChallengeTimerActive() && challengeEndedEvent) {
        challengeEndedEvent->Raise();
    }
}

Engine::Promise<> ChallengesService::ShowChallengesPopup(bool isPostLogin) {
    if (!IsChallengeReady()) {
        return Engine::Promise<>::Resolved();  // no challenge to describe
    }
    // After a login the popup is meant for players who have not begun: progress 25 at index 0, or
    // progress 0 at index 1, both skip it. With no state, or when isPostLogin is false, this test
    // does not apply.
    if (const auto* state = State();
        isPostLogin && state != nullptr && (state->progressValue > 0 || state->activeChallengeIndex > 0)) {
        return Engine::Promise<>::Resolved();
    }
    return Engine::Promise<>::Rejected(
        Engine::NotSupportedException("The challenge description popup is not built yet"));
}

// Both paths resolve, but just the one with a ready challenge and a waiting claim clears the
// collect flag.
Engine::Promise<> ChallengesService::CheckChallengeRewardPopup() {
    if (!IsChallengeReady() || ClaimToken().empty()) {
        return Engine::Promise<>::Resolved();
    }
    // The reward cycle is run by the challenge progress bar of the slot screen; that view is not built yet,
    // so no scene holds one and, as without a bar, nothing is shown and the claim waits.
    waitForCollect_ = false;
    return Engine::Promise<>::Resolved();
}

}  // namespace Tovu::Social
