/*
 * Checks how SalesService picks special offers by location, activity, cached pack and missing
 * coins, and what its promises and logs report when nothing can be shown. Offers are built in
 * memory and put into the service's model, which the queries then read. SalesServiceTest leaves
 * the asset loader uninitialised, so caching a pack fails there. CachedSalesTest initialises the
 * loader against a fake HTTP transport and a temporary folder, so a pack can really be cached.
 * Asynchronous work advances while the engine harness runs, hence the RunFor and RunUntil calls
 * before results are checked. The last test loads the service from JSON assets instead.
 */
#include "store/services/SalesService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GameEvent.h"
#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"
#include "engine/base/Exception.h"
#include "engine/data/AssetDatabase.h"
#include "engine/net/FakeHttpTransport.h"
#include "engine/net/HttpPolling.h"
#include "engine/testing/EngineHarness.h"
#include "engine/time/Time.h"
#include "server/assets/AssetLoader.h"
#include "store/services/ServicesTestSupport.h"

namespace Tovu::Store {
namespace {

using Services::IBillingManager;
using Services::ServiceLocator;
using Testing::AnyContains;
using Testing::RecordingBilling;

using Store::SpecialOfferData;
using Store::SpecialOfferLocations;

// Builds an offer whose id and name are equal and whose single gold reward is worth coins times 1.
// endDate keeps its default, and the tests rely on such an offer counting as active.
SpecialOfferData Offer(const std::string& name, const std::string& bundle, std::vector<std::string> locations,
                       std::int64_t coins = 0) {
    SpecialOfferData offer;
    offer.id = name;
    offer.name = name;
    offer.bundleId = bundle;
    offer.locations = std::move(locations);
    auto reward = std::make_shared<Rewards::RewardItem>();
    reward->type = "gold";
    reward->baseQuantity = coins;
    reward->multiplier = 1;
    offer.rewards.push_back(reward);
    return offer;
}

// Fills the service's fields directly instead of loading it as an asset. The loader singleton is
// reset on both sides of a test, so no instance carries over from one test to the next.
class SalesServiceTest : public ::testing::Test {
protected:
    SalesServiceTest() {
        Assets::AssetLoader::RegisterAssetType();
        // The loader's asset exists but has no configuration, and Initialize is not called here;
        // the tests that expect caching to fail depend on that.
        h.resources->Add("AssetLoader.json", R"({"$type": "AssetLoader"})");
        Assets::AssetLoader::ResetInstanceForTests();
        sales.model = std::make_shared<Store::SpecialOffersModel>();
        sales.userModel = std::make_shared<User::UserModel>();
        sales.restartEvent = std::make_shared<Core::Events::GameEvent>();
    }
    ~SalesServiceTest() override { Assets::AssetLoader::ResetInstanceForTests(); }

    // Declared first and so destroyed last: the service and the log capture go away while the
    // engine still exists.
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    SalesService sales;
};

TEST_F(SalesServiceTest, OffersOfALocationAndTheirActivity) {
    auto expired = Offer("old", "b_old", {"entry_sale"});
    // The end is exclusive: by the time the offer is queried, the clock has reached endDate, and
    // the offer must already count as over.
    expired.endDate = Engine::Time::UtcNow();  // ends now: no longer active
    auto later = Offer("later", "b_later", {"entry_sale", "out_of_spins"});
    later.endDate = Engine::Time::UtcNow() + std::chrono::hours(1);
    sales.model->SetValue(
        {expired, Offer("nopack", "", {"entry_sale"}), later, Offer("coins", "b_c", {"out_of_coins"})});

    // Without the activity filter, old, nopack and later all match the entry location; coins is
    // filed under another one. With the filter, just later is left.
    EXPECT_EQ(sales.GetSpecialOfferForLocation(SpecialOfferLocations::Entry, false).size(), 3u);
    const auto active = sales.GetSpecialOfferForLocation(SpecialOfferLocations::Entry, true);
    ASSERT_EQ(active.size(), 1u);
    EXPECT_EQ(active[0].name, "later");
    // Bundle ids cover all locations, keep the model's order and carry the "sales/" prefix under
    // which the packs are cached.
    EXPECT_EQ(sales.GetActiveOffersBundleIds(), (std::vector<std::string>{"sales/b_later", "sales/b_c"}));

    // A missing model must read as "no offers" in both queries, not as an error.
    sales.model = nullptr;
    EXPECT_TRUE(sales.GetActiveOffersBundleIds().empty());
    EXPECT_TRUE(sales.GetSpecialOfferForLocation(SpecialOfferLocations::Entry, false).empty());
}

// Offers are compared by the gold they hold. With 500 missing, 300 falls short, while 1000 and 800
// both cover it; 800 is the smaller, so o2 wins.
TEST_F(SalesServiceTest, TheOutOfCoinsChoiceIsTheSmallestOfferAboveTheMissingCoins) {
    struct Case {
        std::vector<std::int64_t> values;
        // May be negative. With -50, the values 900, 200 and 400 all lie above it, so the plain
        // minimum, 200 at o1, is chosen.
        std::int64_t missing;
        std::string chosen;
    };
    const Case cases[] = {
        {{300, 1000, 800}, 500, "o2"},
        {{300, 400}, 500, "o0"},       // nothing covers it: the first
        {{800, 800}, 500, "o0"},       // a tie: the earlier
        {{900, 200, 400}, -50, "o1"},  // more gold than the cost: the smallest
    };
    for (const auto& c : cases) {
        std::vector<SpecialOfferData> candidates;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // The name carries the index, so the expected "o2" stands for the third value of the
            // case.
            candidates.push_back(Offer("o" + std::to_string(i), "b", {"out_of_coins"}, c.values[i]));
        }
        const auto chosen = SalesService::ChooseOutOfCoinsOffer(candidates, c.missing);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->name, c.chosen) << "missing " << c.missing;
    }
    // An empty candidate list is the one input here that gives no choice; otherwise the first
    // offer serves as fallback.
    EXPECT_FALSE(SalesService::ChooseOutOfCoinsOffer({}, 10).has_value());
}

// Walks through three billing states: not registered, registered but uninitialised, and
// initialised. The first two each add one tech step, and in all three the promise resolves, so a
// caller waiting on it is not held up.
TEST_F(SalesServiceTest, ShowOfferPopupsResolvesAtOnceWhenBillingIsNotInitialised) {
    sales.model->SetValue({Offer("a", "b_a", {"entry_sale"})});
    auto p = sales.ShowOfferPopups(SpecialOfferLocations::Entry);
    EXPECT_TRUE(p.IsResolved());
    const auto steps = capture.analytics().TechStepNames(SalesService::kTypeName);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0], SalesService::kBillingNotInitialized);

    auto billing = std::make_shared<RecordingBilling>();
    ServiceLocator::Current()->Register<IBillingManager>(billing);
    EXPECT_TRUE(sales.ShowOfferPopups(SpecialOfferLocations::Entry).IsResolved());
    // The capture accumulates over the test, so 2 means one step from the call without a manager
    // and one from this call.
    EXPECT_EQ(capture.analytics().TechStepNames(SalesService::kTypeName).size(), 2u);

    // Initialised, but no offer pack is cached: nothing to show, no tech step.
    billing->initialized = true;
    EXPECT_TRUE(sales.ShowOfferPopups(SpecialOfferLocations::Entry).IsResolved());
    EXPECT_EQ(capture.analytics().TechStepNames(SalesService::kTypeName).size(), 2u);
}

// The model holds no offers, so the lookup by name must miss. A miss is an error in the log but
// not a rejection.
TEST_F(SalesServiceTest, AnUnknownOfferNameIsLoggedAndResolves) {
    auto p = sales.ShowOfferPopupWithName("summer");
    EXPECT_TRUE(p.IsResolved());
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error),
                            "ShowOfferPopupWithName: Can't find special offer with name: summer"));
}

TEST_F(SalesServiceTest, TheOutOfCoinsOfferNeedsAPopupThatIsNotBuiltYet) {
    sales.model->SetValue({Offer("a", "b_a", {"out_of_coins"}, 1000)});
    auto p = sales.ShowOutOfCoinsOffer(SpecialOfferLocations::OutOfCoins, false, 500, true, false);
    ASSERT_TRUE(p.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::NotSupportedException>(p.error()));
    // The exception type does not say which popup was asked for, so the message is matched as
    // well.
    EXPECT_NE(Engine::DescribeException(p.error()).find(SalesService::kOutOfCoinsPopupMissing),
              std::string::npos);
}

// Both kinds of registration must be idempotent: a second Init or RegisterToModelUpdates leaves
// one handler, otherwise one update would cache the packs twice. Raising the restart event must
// then remove the model handler.
TEST_F(SalesServiceTest, TheRestartChannelStopsFollowingTheOffers) {
    sales.Init();
    sales.Init();
    EXPECT_EQ(sales.restartEvent->actionCount(), 1u);

    sales.RegisterToModelUpdates();
    sales.RegisterToModelUpdates();
    EXPECT_EQ(sales.model->Updated.Count(), 1u);
    EXPECT_TRUE(sales.IsFollowingModel());

    // An offers update re-caches the packs; the loader is not initialised, so the failure is logged.
    sales.model->SetAndNotify({Offer("a", "b_a", {"entry_sale"})});
    // Gives the caching started by the update time to fail and be logged; nothing returns its
    // promise to the test.
    h.RunFor(0.2);
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "Caching the offer packs failed"));

    sales.restartEvent->Raise();
    EXPECT_FALSE(sales.IsFollowingModel());
    // The flag alone would not prove it: the handler itself must be gone from the model's event.
    EXPECT_EQ(sales.model->Updated.Count(), 0u);
}

// Covers three outcomes: no offers resolves at once, an invalid pack name is logged, and a valid
// pack that cannot be cached rejects the returned promise.
TEST_F(SalesServiceTest, CacheSaleBundlesSkipsBadPackNamesAndPassesFailuresOn) {
    EXPECT_TRUE(sales.CacheSaleBundles().IsResolved());  // no offers
    sales.model->SetValue({Offer("bad", "../../etc", {"entry_sale"}), Offer("a", "b_a", {"entry_sale"})});
    auto p = sales.CacheSaleBundles();
    h.RunFor(0.2);
    EXPECT_TRUE(p.IsRejected());
    // The logged name includes the "sales/" prefix, so it is the full bundle name that is judged.
    EXPECT_TRUE(AnyContains(capture.Console(Engine::LogType::Error), "invalid name: sales/../../etc"));
}

// Offers whose packs are really in the download cache (served by a fake HTTP transport).
class CachedSalesTest : public ::testing::Test {
protected:
    CachedSalesTest() {
        auto transport = std::make_unique<Engine::FakeHttpTransport>();
        // The client takes ownership of the transport; this raw pointer is kept to queue replies
        // and is valid as long as http lives.
        fake = transport.get();
        http = std::make_unique<Engine::HttpClient>(std::move(transport));
        // Ties the client to the harness's engine, so requests progress as the harness runs.
        pollId = Engine::InstallHttpPolling(h.engine(), *http);
        // Returns a blank object whatever the bytes are, which is why the body "PNG" will do as an
        // image.
        types.RegisterFileLoader(".png", [](const std::string&, const std::string&) {
            return std::make_shared<Engine::Object>();
        });
        Assets::AssetLoader::RegisterAssetType();
        h.resources->Add("AssetLoader.json",
                         R"({"$type": "AssetLoader", "assetLoaderConfig": {"environment": 3,
                             "url": ")" +
                             kBase + R"("}})");
        // mkdtemp replaces the X characters in place, so it needs a writable string, and root can
        // be set only afterwards. A folder of its own keeps one test's cache from another's.
        std::string pattern = (std::filesystem::temp_directory_path() / "tovu-sales-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        Assets::AssetLoader::ResetInstanceForTests();
        // The environment holds pointers to members of this fixture, so the destructor has to
        // clear it before they are destroyed.
        Assets::AssetLoader::SetEnvironment(
            {http.get(), root / "cache", root / "shipped", &h.engine(), &types});
        sales.model = std::make_shared<SpecialOffersModel>();
        sales.userModel = std::make_shared<User::UserModel>();
        ServiceLocator::Current()->Register<IBillingManager>(billing);
        billing->initialized = true;

        // Queued before Initialize asks for it. The manifest lists sales/b_a alone, so b_b is an
        // offer pack the loader does not know.
        fake->EnqueueReply(Engine::HttpMethod::Get, kBase + "/manifest.json", 200, R"({"sales/b_a": "1"})");
        auto init = Assets::AssetLoader::Instance()->Initialize(false, "");
        h.RunUntil([&] { return !init.IsPending(); }, 1);
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // be used in a constructor.
        EXPECT_TRUE(init.IsResolved());
    }
    // Undoes the setup while the members still exist: first the loader and its environment, then
    // the polling handler, because the engine outlives the HTTP client it polls.
    ~CachedSalesTest() override {
        Assets::AssetLoader::ResetInstanceForTests();
        Assets::AssetLoader::SetEnvironment({});
        h.engine().RemovePhaseHandler(pollId);
        std::error_code ec;
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::filesystem::remove_all(root, ec);
    }
    // Downloads sales/b_a through the service. The model must already hold an offer with bundle
    // b_a. A failed ASSERT leaves this helper only, not the calling test.
    void CacheOfferPack() {
        fake->EnqueueReply(Engine::HttpMethod::Get, kBase + "/sales/b_a/a.png", 200, "PNG");
        fake->EnqueueReply(Engine::HttpMethod::Get, kBase + "/sales/b_a/index.json", 200,
                           R"({"assets": [{"name": "a", "file": "a.png"}]})");
        auto p = sales.CacheSaleBundles();
        h.RunFor(0.5);
        ASSERT_TRUE(p.IsResolved()) << Engine::DescribeException(p.error());
    }

    static inline const std::string kBase = "http://packs.test/bundles";
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    Engine::FakeHttpTransport* fake = nullptr;
    std::unique_ptr<Engine::HttpClient> http;
    Engine::Engine::HandlerId pollId = 0;
    Engine::AssetTypeRegistry types;
    std::filesystem::path root;
    std::shared_ptr<RecordingBilling> billing = std::make_shared<RecordingBilling>();
    SalesService sales;
};

TEST_F(CachedSalesTest, ACachedActiveOfferWouldOpenTheSalePopupWhichIsNotBuiltYet) {
    const auto a = Offer("a", "b_a", {"entry_sale", "out_of_coins"}, 1000);
    sales.model->SetValue({a});
    // The offer is active but its pack is not cached yet, so it must not be offered.
    EXPECT_TRUE(sales.TryGetCachedActiveSales(SpecialOfferLocations::Entry).empty());
    CacheOfferPack();
    // "b" is active but its pack was never cached: it is skipped everywhere.
    sales.model->SetValue({a, Offer("b", "b_b", {"entry_sale"})});
    // Cached, then unloaded from memory again.
    EXPECT_TRUE(Assets::AssetLoader::IsBundleCached("sales/b_a"));
    // Being cached means being on disk; caching must not keep the pack in memory.
    EXPECT_EQ(Assets::AssetLoader::Instance()->manager()->LoadedPack("sales/b_a"), nullptr);

    const auto cached = sales.TryGetCachedActiveSales(SpecialOfferLocations::Entry);
    ASSERT_EQ(cached.size(), 1u);
    EXPECT_EQ(cached[0].name, "a");
    EXPECT_TRUE(sales.GetSpecialOfferWithName("a", SpecialOfferLocations::Entry).has_value());
    EXPECT_FALSE(sales.GetSpecialOfferWithName("b", SpecialOfferLocations::Entry).has_value());

    EXPECT_TRUE(sales.TryGetCachedSalesWithIcons().empty());
    auto withIcon = Offer("icon", "b_a", {"store_out_of_coins"});
    withIcon.hasIconIndicator = true;
    auto uncachedIcon = Offer("icon2", "b_b", {"entry_sale"});
    uncachedIcon.hasIconIndicator = true;
    // Both icon offers are active, but icon2 uses the uncached b_b. The offer named icon shares
    // b_a with a, so it passes, and its different location does not matter.
    sales.model->SetValue({a, Offer("b", "b_b", {"entry_sale"}), withIcon, uncachedIcon});
    const auto icons = sales.TryGetCachedSalesWithIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].name, "icon");

    auto popups = sales.ShowOfferPopups(SpecialOfferLocations::Entry);
    ASSERT_TRUE(popups.IsRejected());
    EXPECT_TRUE(Engine::IsException<Engine::NotSupportedException>(popups.error()));
    EXPECT_TRUE(sales.ShowOfferPopups(SpecialOfferLocations::OutOfSpins).IsResolved());  // none there
    EXPECT_TRUE(sales.ShowOfferPopupWithName("a").IsRejected());

    auto sale = sales.ShowOutOfCoinsOffer(SpecialOfferLocations::OutOfCoins, false, 500, false, false);
    EXPECT_NE(Engine::DescribeException(sale.error()).find(SalesService::kSalePopupMissing),
              std::string::npos);
    // Only the last argument differs from the call above. With it true, the sale popup is passed
    // over although the pack is cached, and the out-of-coins popup's message comes back.
    auto skipped = sales.ShowOutOfCoinsOffer(SpecialOfferLocations::OutOfCoins, false, 500, false, true);
    EXPECT_NE(Engine::DescribeException(skipped.error()).find(SalesService::kOutOfCoinsPopupMissing),
              std::string::npos);
}

TEST(SalesServiceAssetTest, LoadResolvesTheRestartChannelAndDefaultsTheModels) {
    Engine::EngineHarness h;
    Tovu::Testing::TestLogCapture capture;
    h.resources->Add("Events/RestartEvent.json", R"({"$type": "GameEvent"})");
    h.resources->Add("SalesService.json",
                     R"({"$type": "SalesService", "restartEvent": "Events/RestartEvent"})");
    auto sales = SalesService::Load();
    ASSERT_NE(sales, nullptr);
    // Compares pointers: the service must hold the very instance the database shares, or a restart
    // raised elsewhere would not reach it.
    EXPECT_EQ(sales->restartEvent,
              Engine::AssetDatabase::Shared().Load<Core::Events::GameEvent>("Events/RestartEvent"));
    // The JSON names no model, so Load has to fill in the shared one from kModelPath.
    EXPECT_EQ(sales->model,
              Engine::AssetDatabase::Shared().Load<Store::SpecialOffersModel>(SalesService::kModelPath));
    // The player model is its owner's to make: absent here, so it stays unset.
    EXPECT_EQ(sales->userModel, nullptr);
    EXPECT_FALSE(Engine::AssetDatabase::Shared().IsLoaded(SalesService::kUserModelPath));
}

}  // namespace
}  // namespace Tovu::Store
