// Brags: the texts they compose, what a link failure and the missing share sheet give the caller.
#include "social/services/BragService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "engine/data/AssetReference.h"
#include "server/config/IConfigService.h"
#include "server/testing/ScriptedConfigService.h"
#include "social/interfaces/IReferrerService.h"
#include "social/services/ServicesTestSupport.h"

namespace Tovu::Social {
namespace {

// Stands in for the link maker and settles its promises at once, so a test can read a brag's
// outcome as soon as the call returns. A null failure means a link is made; a set one rejects
// every later request with that same exception.
class ScriptedReferrer final : public Services::IReferrerService {
public:
    std::vector<std::pair<std::string, std::string>> asked;
    std::exception_ptr failure;
    Engine::Promise<> Init() override { return Engine::Promise<>::Resolved(); }
    Engine::Promise<std::string> GetInviteLink() override {
        return Engine::Promise<std::string>::Resolved("");
    }
    Engine::Promise<std::string> GenerateBragLink(const std::string& pageUrl,
                                                  const std::string& location) override {
        // The request is noted before the failure check, so asked also grows for calls that are
        // then rejected.
        asked.emplace_back(pageUrl, location);
        if (failure) {
            return Engine::Promise<std::string>::Rejected(failure);
        }
        return Engine::Promise<std::string>::Resolved("https://link.test/b/1");
    }
};

// Puts the scripted referrer and config into the current service locator and gives the service its
// texts from JSON in memory, so these tests need no resource files.
struct Fixture {
    Tovu::Testing::TestLogCapture capture;
    std::shared_ptr<ScriptedReferrer> referrer = std::make_shared<ScriptedReferrer>();
    std::shared_ptr<BragService> service = std::make_shared<BragService>();

    Fixture() {
        auto& locator = *Services::ServiceLocator::Current();
        locator.Register<Services::IReferrerService>(referrer);
        auto config = std::make_shared<Tovu::Testing::ScriptedConfigService>();
        // The attack brag is the only one given a page address; the other kinds run against a
        // config that has no entry for them.
        config->values["brag_attack_link"] = "https://tovu.test/brag/attack";
        locator.Register<Services::IConfigService>(config);
        service->dictionaryConfig = std::make_shared<Dictionary::DictionaryConfig>();
        // The texts have gaps on purpose. The covel brag has a body but no header, and the loot
        // body names {2} although a brag on two players fills just {0} and {1}.
        service->dictionaryConfig->LoadFromJson(
            R"({"items":[{"id":"InviteFriends","items":[)"
            R"({"key":"brag_attack_header","value":"Boom!"},)"
            R"({"key":"brag_attack_body","value":"{0} smashed {1}'s covel"},)"
            R"({"key":"brag_covel_body","value":"{0} finished a covel"},)"
            R"({"key":"brag_loot_body","value":"{0} looted {2}"}]}]})");
    }
};

TEST(BragServiceTest, AnAttackBragComposesItsTextsAsksForTheLinkAndFindsNoShareSheet) {
    Fixture x;
    const auto brag = x.service->BragAttack("Ann", "Rex");
    EXPECT_EQ(x.service->bragType, BragService::BragType::Attack);
    EXPECT_EQ(x.service->lastShare().subject, "Boom!");
    EXPECT_EQ(x.service->lastShare().text, "Ann smashed Rex's covel");
    EXPECT_EQ(
        x.referrer->asked,
        (std::vector<std::pair<std::string, std::string>>{{"https://tovu.test/brag/attack", "attack"}}));
    // The link itself was made, as the log line below shows; the rejection comes from the sharing
    // step that follows it.
    EXPECT_TRUE(Engine::IsException<Engine::NotSupportedException>(brag.error()));
    EXPECT_EQ(x.capture.Console(Engine::LogType::Info).back(), "Sharing - https://link.test/b/1");
}

TEST(BragServiceTest, TheOtherBragsUseTheirOwnKeysAndMissingTextsStayEmpty) {
    Fixture x;
    x.service->BragCovelComplete("Ann");
    EXPECT_EQ(x.service->bragType, BragService::BragType::CovelComplete);
    EXPECT_EQ(x.service->lastShare().text, "Ann finished a covel");
    EXPECT_EQ(x.service->lastShare().subject, "");  // no header in the texts
    EXPECT_EQ(x.service->lastShare().location, "covelComplete");
    EXPECT_EQ(x.service->lastShare().pageUrl, "");  // no remote page address: passed on empty

    x.service->BragLoot("Ann", "Rex");  // a bad item shows the raw text instead of failing
    // Ann and Rex would fill {0} and {1}, and {2} has no value. The text is then left whole, so
    // even the valid {0} stays unreplaced.
    EXPECT_EQ(x.service->lastShare().text, "{0} looted {2}");
    x.service->BragAfterParty("Ann");
    EXPECT_EQ(x.service->bragType, BragService::BragType::AfterParty);
    // The fixture has no texts for this brag, yet the link is still requested with its own
    // location.
    EXPECT_EQ(x.referrer->asked.back().second, "afterParty");
    EXPECT_STREQ(BragService::BragTypeName(BragService::BragType::CovelComplete), "CovelComplete");
}

// The two halves differ just in the type of exception the referrer rejects with, which shows that
// the type decides between swallowing the failure and handing it to the caller.
TEST(BragServiceTest, ALinkFailureIsLoggedAndResolvesButAMissingLinkMakerIsPassedOn) {
    Fixture x;
    x.referrer->failure = std::make_exception_ptr(Engine::InvalidOperationException("busy"));
    EXPECT_TRUE(x.service->BragAttack("Ann", "Rex").IsResolved());
    // The caller sees a resolved promise, so the log line is the one sign that the link was not
    // made.
    const auto lines = x.capture.CrashLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Failed generating brag link"), lines.end());

    x.referrer->failure = std::make_exception_ptr(Engine::NotSupportedException("no attribution service"));
    EXPECT_TRUE(
        Engine::IsException<Engine::NotSupportedException>(x.service->BragAttack("Ann", "Rex").error()));
}

class BragServiceAssetTest : public Testing::ShippedResourcesTest {};

TEST_F(BragServiceAssetTest, LoadsFromItsShippedResourceAndSharesTheDictionaryByPath) {
    const auto brag = BragService::Load();
    ASSERT_NE(brag, nullptr);
    // This compares pointers, not contents: the brag service must hold the very dictionary object
    // that others get by the same path.
    EXPECT_EQ(brag->dictionaryConfig,
              Engine::AssetReference::Shared<Dictionary::DictionaryConfig>("DictionaryConfig"));
}
}  // namespace
}  // namespace Tovu::Social
