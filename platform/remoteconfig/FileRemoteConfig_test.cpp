// Remote configuration read from a file, for offline runs.
#include "platform/remoteconfig/FileRemoteConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/device/MemoryPrefsStore.h"
#include "engine/device/Prefs.h"
#include "platform/remoteconfig/RemoteConfigFetchException.h"

namespace Tovu::Platform {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty in-memory settings store and its own temporary directory, and undoes
// both afterwards.
class FileRemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any config is built, because activated values are kept in these shared
        // settings and would otherwise carry over between tests.
        Engine::Prefs::UseStore(std::make_shared<Engine::MemoryPrefsStore>());
        dir_ = fs::temp_directory_path() /
               ("tovu-remoteconfig-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        Engine::Prefs::Reset();
    }
    // Writes the text unchanged, in binary mode, and returns the full path to pass to a config.
    std::string Write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }

    Engine::FakeClock clock_;
    fs::path dir_;
};

TEST_F(FileRemoteConfigTest, AFetchReadsTheFileAndValuesBecomeTexts) {
    FileRemoteConfig config(clock_, Write("config.json", R"({"flag": true, "n": 12, "obj": {"a": 1},
                                                            "text": "hello", "gone": null})"));
    config.SetDefaults({{"gone", "d"}});
    auto fetch = config.Fetch();
    // No waiting is needed: the file is read during Fetch, so the promise is already settled.
    ASSERT_TRUE(fetch.IsResolved());
    EXPECT_TRUE(config.Activate().value());
    EXPECT_TRUE(config.GetValue("flag").asBool());
    EXPECT_EQ(config.GetValue("n").asLong(), 12);
    // The object comes back as compact JSON text, without the space the file has after the colon.
    EXPECT_EQ(config.GetValue("obj").stringValue, R"({"a":1})");
    EXPECT_EQ(config.GetValue("text"), (ConfigValue{"hello", ConfigValueSource::Remote}));
    EXPECT_EQ(config.GetValue("gone"), (ConfigValue{"d", ConfigValueSource::Default}))
        << "a null is no value";

    // A second instance with the same default settings key, and neither Fetch nor Activate called,
    // sees the remote value only because Activate stored it.
    FileRemoteConfig restarted(clock_, config.path());
    EXPECT_EQ(restarted.GetValue("text").source, ConfigValueSource::Remote);
}

TEST_F(FileRemoteConfigTest, MissingBrokenOrOversizedFilesFailTheFetch) {
    // The files fail at different stages. The missing one cannot be opened, and the big one passes
    // the limit by the 9 characters around its x's. The broken and array files are read without
    // trouble and fail later, as documents that are not a JSON object.
    const std::string paths[] = {
        (dir_ / "missing.json").string(),
        Write("broken.json", "{\"a\": "),
        Write("array.json", "[]"),
        Write("big.json", "{\"a\": \"" + std::string(RemoteConfigBase::kMaxDocumentBytes, 'x') + "\"}"),
    };
    for (const auto& path : paths) {
        FileRemoteConfig config(clock_, path);
        auto fetch = config.Fetch();
        ASSERT_TRUE(fetch.IsRejected()) << path;
        // Callers see this type, not the FetchFailureException that FetchDocument rejects with.
        EXPECT_TRUE(Engine::IsException<RemoteConfigFetchException>(fetch.error())) << path;
        EXPECT_EQ(config.info().lastFetchStatus, LastFetchStatus::Failure) << path;
        // A failed fetch leaves nothing to activate, so Activate still resolves, with false.
        EXPECT_FALSE(config.Activate().value()) << path;
    }
}

}  // namespace
}  // namespace Tovu::Platform
