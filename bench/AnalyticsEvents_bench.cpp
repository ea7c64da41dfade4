// The cost of making analytics events and handing them to the dispatcher: a tech step sent through a
// dispatcher with one listener, the spin event, the bonus-link event (its campaign is checked for tokens), a
// purchase event with its purchase properties, and a challenge event with its formatted span and rewards.
#include <benchmark/benchmark.h>

#include <any>
#include <chrono>
#include <memory>

#include "core/analytics/AnalyticsDispatcher.h"
#include "server/analytics/AnalyticsEventFactory.h"
#include "server/records/collectibles/PackRewardItem.h"

namespace {

using Tovu::Analytics::Events::AnalyticsEventFactory;
using namespace std::chrono_literals;

// One reward list for the events that carry rewards: two plain items and a card pack, whose
// derived class adds packType.
Tovu::Rewards::RewardItemList Rewards() {
    auto gold = std::make_shared<Tovu::Rewards::RewardItem>();
    gold->type = "gold";
    // Assigns right to left, so both quantities end up as 500.
    gold->quantity = gold->baseQuantity = 500;
    auto spins = std::make_shared<Tovu::Rewards::RewardItem>();
    spins->type = "spins";
    spins->quantity = spins->baseQuantity = 10;
    auto pack = std::make_shared<Tovu::Collectibles::PackRewardItem>();
    pack->type = "cardPack";
    pack->packType = "small";
    pack->quantity = pack->baseQuantity = 1;
    return {gold, spins, pack};
}

void BM_TechStepThroughDispatcher(benchmark::State& state) {
    auto dispatcher = Tovu::Analytics::Services::AnalyticsDispatcher::Create();
    long heard = 0;
    // The listener does no more than count, which keeps its own share of the measured time small.
    dispatcher->analyticEvent->RegisterListener([&heard](const std::any&) { ++heard; });
    for (auto _ : state) {
        dispatcher->SendAnalyticEvent(
            AnalyticsEventFactory::CreateTechEvent("Tovu.Services.AuthService", "Init"));
    }
    // Makes the count observable, so the compiler can't discard the listener's increments as
    // unused.
    benchmark::DoNotOptimize(heard);
    // One event per iteration, so the reported items per second are events per second.
    state.SetItemsProcessed(state.iterations());
}
// Registers the function during static initialisation, before main runs the benchmarks.
BENCHMARK(BM_TechStepThroughDispatcher);

void BM_SpinEvent(benchmark::State& state) {
    for (auto _ : state) {
        // The returned event is otherwise unused; passing it here keeps the work of making it from
        // being optimised away.
        benchmark::DoNotOptimize(AnalyticsEventFactory::CreateSpinEvent(true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpinEvent);

void BM_BonusLinkCollected(benchmark::State& state) {
    // Built before the loop, so the timing covers making the event and not making the rewards.
    const auto rewards = Rewards();
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            AnalyticsEventFactory::CreateBonusLinkCollectedEvent("spring_campaign", rewards));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BonusLinkCollected);

void BM_PurchaseStart(benchmark::State& state) {
    // The item is filled once, outside the timed loop, and each iteration makes a new event from
    // the same unchanged data.
    Tovu::Store::PurchaseItemData item;
    item.localizedPrice = {499, 2};
    item.isoCurrencyCode = "USD";
    item.packageId = "package_gold_1";
    item.storeProductId = "com.tovu.gold1";
    item.offerName = "Summer";
    item.rewards = Rewards();
    item.source = "store";
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnalyticsEventFactory::CreatePurchaseStartEvent(item));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PurchaseStart);

void BM_ChallengesEnded(benchmark::State& state) {
    const auto rewards = Rewards();
    for (auto _ : state) {
        // The hours and microseconds add up in the finer unit: 26h + 1500us is 93,600,001,500
        // microseconds, a span longer than a day with a fraction of a second left over, so the
        // formatting has both to deal with.
        benchmark::DoNotOptimize(AnalyticsEventFactory::CreateChallengesEndedEvent("c7", 5, 1, 26h + 1500us,
                                                                                   30, 40, rewards, true));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ChallengesEnded);

}  // namespace
