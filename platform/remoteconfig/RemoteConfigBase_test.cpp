// What the remote-configuration implementations share: reading the fetched document and the kept values.
#include "platform/remoteconfig/RemoteConfigBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "platform/remoteconfig/RemoteConfigFetchException.h"

namespace Tovu::Platform {
namespace {

constexpr const char* kPrefsKey = "test.remoteconfig";

// A remote configuration whose fetch hands back a given document at once.
class DocumentRemoteConfig final : public RemoteConfigBase {
public:
    explicit DocumentRemoteConfig(const Engine::IClock& clock) : RemoteConfigBase(clock, kPrefsKey) {}
    std::string document;

protected:
    Engine::Promise<std::string> FetchDocument() override {
        return Engine::Promise<std::string>::Resolved(document);
    }
};

// A value nested `levels` deep: [[[ ... ]]].
std::string Nested(std::size_t levels) {
    return std::string(levels, '[') + std::string(levels, ']');
}

class RemoteConfigBaseTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Prefs::UseStore(std::make_shared<Engine::MemoryPrefsStore>()); }
    void TearDown() override { Engine::Prefs::Reset(); }

    Engine::FakeClock clock_;
};

// Writing a value out as text recurses once per level: a document nested deeper than the engine's JSON reader
// allows is refused like any unreadable document, rather than taking the stack down.
TEST_F(RemoteConfigBaseTest, ADocumentNestedTooDeepFailsTheFetchAndTheValuesInForceStay) {
    DocumentRemoteConfig config(clock_);
    config.document = R"({"bet_steps": "steps"})";
    ASSERT_TRUE(config.Fetch().IsResolved());
    ASSERT_TRUE(config.Activate().value());

    for (std::size_t levels : {std::size_t{257}, std::size_t{100000}}) {
        config.document = R"({"bet_steps": "other", "deep": )" + Nested(levels) + "}";
        auto fetch = config.Fetch();
        ASSERT_TRUE(fetch.IsRejected()) << levels;
        EXPECT_TRUE(Engine::IsException<RemoteConfigFetchException>(fetch.error())) << levels;
        EXPECT_EQ(config.info().lastFetchStatus, LastFetchStatus::Failure) << levels;
        EXPECT_FALSE(config.Activate().value()) << levels;
        EXPECT_EQ(config.GetValue("bet_steps").stringValue, "steps") << levels;
    }
}

TEST_F(RemoteConfigBaseTest, ADocumentAsDeepAsTheReaderAllowsStillReads) {
    DocumentRemoteConfig config(clock_);
    config.document = R"({"deep": )" + Nested(255) + R"(, "b": {"z": 1, "a": 2}})";
    ASSERT_TRUE(config.Fetch().IsResolved());
    ASSERT_TRUE(config.Activate().value());
    EXPECT_EQ(config.GetValue("deep").stringValue, Nested(255));
    // Objects keep the sorted member order they always had as texts.
    EXPECT_EQ(config.GetValue("b").stringValue, R"({"a":2,"z":1})");
}

TEST_F(RemoteConfigBaseTest, KeptValuesNestedTooDeepAreDroppedAtTheNextStart) {
    Engine::Prefs::SetString(kPrefsKey, R"({"bet_steps": )" + Nested(100000) + "}");
    DocumentRemoteConfig config(clock_);
    EXPECT_TRUE(config.GetAll().empty());
    EXPECT_FALSE(Engine::Prefs::HasKey(kPrefsKey)) << "the unreadable kept values are removed";
}

}  // namespace
}  // namespace Tovu::Platform
