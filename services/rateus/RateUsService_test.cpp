// The rate-us rule and answers: when the prompt is due, what the answers store and report, and which review
// is opened.
#include "services/rateus/RateUsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "covel/interfaces/NullCovelService.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/data/MemoryResourceProvider.h"
#include "engine/device/Application.h"
#include "engine/device/Prefs.h"
#include "engine/testing/EngineHarness.h"
#include "server/config/IConfigService.h"
#include "server/testing/ScriptedConfigService.h"

namespace Tovu::RateUs {
namespace {

// Lets a test place the player at any position by setting a field; the rest of the interface comes
// from NullCovelService.
class FixedCovel final : public Services::NullCovelService {
public:
    int index = 0;
    int ActiveCovelIndex() const override { return index; }
};

// The harness is the first member, so it exists before the services are registered and is
// destroyed after the other members. The service is made directly and not loaded, so its rule is
// the one built into RateUsConfig.
struct Fixture {
    Engine::EngineHarness h;
    Testing::TestLogCapture capture;
    std::shared_ptr<FixedCovel> covel = std::make_shared<FixedCovel>();
    std::shared_ptr<Testing::ScriptedConfigService> config =
        std::make_shared<Testing::ScriptedConfigService>();
    std::shared_ptr<RateUsService> service = std::make_shared<RateUsService>();

    Fixture() {
        Services::ServiceLocator::Current()->Register<Services::ICovelService>(covel);
        Services::ServiceLocator::Current()->Register<Services::IConfigService>(config);
    }
    // Asks at each position from 0 to upTo, both included. The check stores nothing, so one
    // position does not affect the next; the covel is left at upTo.
    std::vector<int> DuePositions(int upTo) {
        std::vector<int> due;
        for (int i = 0; i <= upTo; ++i) {
            covel->index = i;
            if (service->CanShowRateUsPopup()) {
                due.push_back(i);
            }
        }
        return due;
    }
};

TEST(RateUsServiceTest, TheDefaultRuleIsDueAtTheListedPositionsThenEveryFifth) {
    Fixture x;
    // The first four come from the list. Past 10 the gap of 5 takes over, and 26 is not due
    // because its next position is 30.
    EXPECT_EQ(x.DuePositions(26), (std::vector<int>{2, 4, 6, 10, 15, 20, 25}));
    // The next position for -1 is the first listed one, 2, so the prompt is not due.
    x.covel->index = -1;  // not on the map
    EXPECT_FALSE(x.service->CanShowRateUsPopup());
}

TEST(RateUsServiceTest, TheRemoteRuleReplacesTheDefaultUnlessItDoesNotRead) {
    Fixture x;
    x.config->values["rate_us"] = R"({"covelCompleteIndices":[1,3],"covelGapBetweenOffers":4})";
    // Gap positions are multiples counted from zero, not from the last listed entry, so 4 follows
    // directly after 3.
    EXPECT_EQ(x.DuePositions(12), (std::vector<int>{1, 3, 4, 8, 12}));
    // No Init is needed between these changes, because each check reads the rule anew.
    x.config->values["rate_us"] = R"({"enableRateUs":false})";
    EXPECT_TRUE(x.DuePositions(12).empty());
    // Text that does not parse brings back the service's own default rule, not the remote rule
    // used before.
    x.config->values["rate_us"] = "garbage";
    EXPECT_EQ(x.DuePositions(6), (std::vector<int>{2, 4, 6}));
}

TEST(RateUsServiceTest, RuleEdgesTheDescriptionLeavesOpenStaySafe) {
    RateUsConfig config;
    config.covelCompleteIndices = {};
    config.covelGapBetweenOffers = 3;
    // 4 / 3 rounds up to 2 steps, and 2 times 3 is 6.
    EXPECT_EQ(RateUsService::GetNextCovelIndex(config, 4), 6);  // only the gap rule
    config.covelCompleteIndices = {2};
    config.covelGapBetweenOffers = 0;  // no division by zero: nothing beyond the list is due
    // The result here is the largest int32, which position 7 cannot reach.
    EXPECT_GT(RateUsService::GetNextCovelIndex(config, 7), 7);
    // Position 2 is not beyond the last entry, so the list answers and the zero gap is not
    // consulted.
    EXPECT_EQ(RateUsService::GetNextCovelIndex(config, 2), 2);
}

TEST(RateUsServiceTest, LaterPostponesRatingEndsItAndTheEventsCountAppearances) {
    Fixture x;
    x.service->Init();
    x.covel->index = 2;
    ASSERT_TRUE(x.service->CanShowRateUsPopup());
    x.service->RateUsPopupShown();
    x.service->Postpone();
    // The raw number pins the stored form: renumbering the enumeration would change the meaning of
    // answers already saved on devices.
    EXPECT_EQ(Engine::Prefs::GetInt(RateUsService::StatusKey), 3);
    EXPECT_EQ(Engine::Prefs::GetInt(RateUsService::LaterCountKey), 1);
    // Position 3 leads to 4, so a postponed prompt waits for the next listed position.
    x.covel->index = 3;
    EXPECT_FALSE(x.service->CanShowRateUsPopup());
    x.covel->index = 4;
    EXPECT_TRUE(x.service->CanShowRateUsPopup());  // due again at the next position
    x.service->RateUsPopupShown();
    x.service->ShowNativeRateUs();
    EXPECT_EQ(Engine::Prefs::GetInt(RateUsService::StatusKey), 2);
    // After the yes answer the status is complete, which blocks even listed positions such as 6
    // and 10.
    EXPECT_TRUE(x.DuePositions(30).empty());

    const auto& events = x.capture.analytics().events();
    // Two appearances, one no and one yes; the due checks in between send nothing.
    ASSERT_EQ(events.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> seen = {
        {events[0].Name(), *events[0].Find("rateus_times_appeared")},
        {events[1].Name(), *events[1].Find("rateus_times_appeared")},
        {events[2].Name(), *events[2].Find("rateus_times_appeared")},
        {events[3].Name(), *events[3].Find("rateus_times_appeared")}};
    // The no answer still carries 1 because Postpone sends its event before raising the count; the
    // second appearance and its yes then carry 2.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, std::string>>{{"rateus_popup_appeared", "1"},
                                                                      {"rateus_no", "1"},
                                                                      {"rateus_popup_appeared", "2"},
                                                                      {"rateus_yes", "2"}}));

    // The flag wins although the status is complete and 3 is not a listed position.
    x.service->debugAlwaysShow = true;
    x.covel->index = 3;
    EXPECT_TRUE(x.service->CanShowRateUsPopup());
}

TEST(RateUsServiceTest, AStoredCanceledStatusBlocksThePrompt) {
    Fixture x;
    // 1 is neither the pending nor the postponed status, so listed positions are refused too.
    Engine::Prefs::SetInt(RateUsService::StatusKey, 1);
    EXPECT_TRUE(x.DuePositions(10).empty());
}

TEST(RateUsServiceTest, TheWebReviewOpensOnlyAWebAddressAndTheInAppReviewIsNotAvailable) {
    Fixture x;
    x.config->values["rate_us"] = R"({"androidUrl":"https://store.test/apps/tovu"})";
    x.service->Init();
    ASSERT_NE(x.service->rateUsImpl(), nullptr);
    x.service->ShowNativeRateUs();
    // The review runs as a routine, so a frame is run before the opened address is checked.
    x.h.Tick();
    EXPECT_EQ(Engine::Application::lastOpenedUrl(), "https://store.test/apps/tovu");

    x.config->values["rate_us"] = R"({"androidUrl":"file:///etc/passwd"})";
    // Init must run again, since it is what hands the address to the review implementation.
    x.service->Init();
    // The count is compared because the last opened address would still show the earlier web page.
    const int opened = Engine::Application::openedUrlCount();
    x.service->ShowNativeRateUs();
    x.h.Tick();
    EXPECT_EQ(Engine::Application::openedUrlCount(), opened);

    x.config->values["rate_us"] = R"({"useNativeAndroid":true})";
    x.service->Init();
    // The previous Init had made a web review, so null shows that switching to the native setting
    // discards it.
    EXPECT_EQ(x.service->rateUsImpl(), nullptr);
    x.service->ShowNativeRateUs();  // records the answer; nothing to open
    EXPECT_EQ(Engine::Prefs::GetInt(RateUsService::StatusKey), 2);
}

TEST(RateUsServiceTest, TheAssetReadsItsFlagAndDefaultRule) {
    Engine::EngineHarness h;
    // The asset is found under the service's Path with the .json ending.
    h.resources->Add("RateUsService.json",
                     R"({"$type":"RateUsService","debugAlwaysShow":true,)"
                     R"("defaultConfig":{"covelCompleteIndices":[3],"covelGapBetweenOffers":7}})");
    const auto service = RateUsService::Load();
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->debugAlwaysShow);
    EXPECT_EQ(service->DefaultConfig().covelCompleteIndices, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(service->DefaultConfig().covelGapBetweenOffers, 7);
    // The JSON does not mention this member, so it keeps its built-in value.
    EXPECT_TRUE(service->DefaultConfig().enableRateUs);
}

TEST(RateUsServiceTest, TheShippedResourceHoldsTheDefaultRule) {
    Engine::EngineHarness h;
    // Replaces the harness's in-memory resources with the shipped directory; this must come before
    // Load.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    const auto service = RateUsService::Load();
    ASSERT_NE(service, nullptr);
    EXPECT_FALSE(service->debugAlwaysShow);
    // The same numbers as the built-in rule that the due positions in the first test rest on.
    EXPECT_EQ(service->DefaultConfig().covelCompleteIndices, (std::vector<std::int32_t>{2, 4, 6, 10}));
    EXPECT_EQ(service->DefaultConfig().covelGapBetweenOffers, 5);
    EXPECT_FALSE(service->DefaultConfig().useNativeAndroid);
}

}  // namespace
}  // namespace Tovu::RateUs
