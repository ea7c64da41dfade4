/*
 * Exercises the service against a recording device and a captured log. Most tests use a service
 * built by hand with its own flag, which keeps the asset database out of the picture; the last
 * three load it as an asset to check which flag it gets bound to. Device and database are
 * process-wide, so the fixture resets them after each test.
 */
#include "slot/haptics/HapticsService.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/testing/TestLogCapture.h"
#include "core/variables/VariableAssetTypes.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DirectoryResourceProvider.h"
#include "engine/data/MemoryResourceProvider.h"
#include "server/shared/SharedAssets.h"

namespace Tovu::Haptics {
namespace {

using Engine::HapticImpact;
using Engine::LogType;

// A device that records every call, may claim support or not, and may fail.
class RecordingDevice final : public Engine::Haptics::Device {
public:
    explicit RecordingDevice(bool supported) : supported(supported) {}
    bool IsSupported() const override {
        // Stands for a device that fails before it can even say whether it has haptics.
        if (failSupportQuery) {
            throw std::runtime_error("haptics engine not ready");
        }
        return supported;
    }
    void Impact(HapticImpact kind) override {
        // Recorded before the throw, so a failed attempt still counts as a call that reached the
        // device.
        impacts.push_back(kind);
        if (failImpact) {
            throw std::runtime_error("haptics engine stopped");
        }
    }
    void Vibrate() override {
        ++vibrations;
        // The one flag makes plain vibrations fail as well as impacts.
        if (failImpact) {
            throw std::runtime_error("vibrator busy");
        }
    }

    bool supported;
    bool failSupportQuery = false;
    bool failImpact = false;
    std::vector<HapticImpact> impacts;
    int vibrations = 0;
};

using ImpactCall = void (HapticsService::*)();

// Ties an impact method to the kind the device should receive and the name the log should show.
struct ImpactCase {
    ImpactCall call;
    HapticImpact kind;
    const char* name;
};

const ImpactCase kImpacts[] = {
    {&HapticsService::HeavyImpact, HapticImpact::Heavy, "HeavyImpact"},
    {&HapticsService::MediumImpact, HapticImpact::Medium, "MediumImpact"},
    {&HapticsService::LightImpact, HapticImpact::Light, "LightImpact"},
};

class HapticsServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_ = std::make_shared<HapticsService>();
        // Starts switched on, so a test that expects silence has to turn the flag off or remove
        // it.
        service_->hapticsEnabled = std::make_shared<Core::BoolVar>(true);
    }
    void TearDown() override {
        // Without these resets the next test would meet this one's device, loaded assets and
        // resource provider.
        Engine::Haptics::SetDevice(nullptr);
        Engine::AssetDatabase::Shared().Clear();
        Engine::AssetDatabase::Shared().SetProvider(nullptr);
    }
    // The device is shared with the caller, which can switch its failures on and read its records
    // after installing it.
    std::shared_ptr<RecordingDevice> InstallDevice(bool supported) {
        auto device = std::make_shared<RecordingDevice>(supported);
        Engine::Haptics::SetDevice(device);
        return device;
    }

    Testing::TestLogCapture log_;
    std::shared_ptr<HapticsService> service_;
};

TEST_F(HapticsServiceTest, SupportedDevicePlaysEachImpactWithItsKindAndDebugLine) {
    auto device = InstallDevice(true);
    for (const auto& c : kImpacts) {
        SCOPED_TRACE(c.name);
        // Both records are emptied for each kind, so the exact comparisons below see one impact
        // and one line.
        log_.Clear();
        device->impacts.clear();
        (service_.get()->*c.call)();
        EXPECT_EQ(device->impacts, std::vector<HapticImpact>{c.kind});
        EXPECT_EQ(log_.Console(LogType::Info), std::vector<std::string>{std::string("Haptic: ") + c.name});
        EXPECT_TRUE(log_.Console(LogType::Error).empty());
    }
    EXPECT_EQ(device->vibrations, 0);
}

TEST_F(HapticsServiceTest, SwitchedOffNoImpactDoesAnythingNotEvenALogLine) {
    auto device = InstallDevice(true);
    service_->hapticsEnabled->value = false;
    for (const auto& c : kImpacts) {
        (service_.get()->*c.call)();
    }
    // Also with a device that would fail: the switch is looked at before the device is touched.
    device->failSupportQuery = true;
    // Were the device asked first, its exception would be logged as an error and the empty log
    // check would fail.
    service_->LightImpact();
    EXPECT_TRUE(device->impacts.empty());
    EXPECT_EQ(device->vibrations, 0);
    EXPECT_TRUE(log_.AllRawTexts().empty());
}

TEST_F(HapticsServiceTest, WithoutASwitchTheServiceStaysSilent) {
    auto device = InstallDevice(true);
    // A missing flag must behave like one that is off, with no null access and no log line.
    service_->hapticsEnabled = nullptr;
    service_->HeavyImpact();
    EXPECT_TRUE(device->impacts.empty());
    EXPECT_TRUE(log_.AllRawTexts().empty());
}

TEST_F(HapticsServiceTest, UnsupportedDeviceOnlyLogsAndNeverVibrates) {
    auto device = InstallDevice(false);
    for (const auto& c : kImpacts) {
        SCOPED_TRACE(c.name);
        log_.Clear();
        (service_.get()->*c.call)();
        EXPECT_EQ(log_.Console(LogType::Info),
                  std::vector<std::string>{std::string("Haptic with config: ") + c.name +
                                           " Not available since device is not supported"});
    }
    EXPECT_TRUE(device->impacts.empty());
    // An unsupported impact must not turn into the plain vibration as a substitute.
    EXPECT_EQ(device->vibrations, 0);
}

TEST_F(HapticsServiceTest, BuiltInDeviceOfThisPlatformIsUnsupported) {
    // No device is installed here, so the built-in one answers the support query.
    service_->MediumImpact();
    EXPECT_EQ(log_.Console(LogType::Info),
              std::vector<std::string>{
                  "Haptic with config: MediumImpact Not available since device is not supported"});
}

TEST_F(HapticsServiceTest, FailingDeviceIsLoggedAsAnErrorAndSwallowed) {
    auto device = InstallDevice(true);
    device->failImpact = true;
    EXPECT_NO_THROW(service_->HeavyImpact());
    // The impact did reach the device, so the failure comes from playing and not from the support
    // query.
    EXPECT_EQ(device->impacts.size(), 1u);
    EXPECT_TRUE(log_.Console(LogType::Info).empty());  // no "played" line for an impact that failed
    ASSERT_EQ(log_.Exceptions().size(), 1u);
    EXPECT_NE(log_.CrashExceptions().front().find("haptics engine stopped"), std::string::npos);
    EXPECT_FALSE(log_.Console(LogType::Error).empty());

    log_.Clear();
    device->failImpact = false;
    // Now the failure comes one step earlier, from the support query, and must be caught by the
    // same handler.
    device->failSupportQuery = true;
    EXPECT_NO_THROW(service_->LightImpact());
    // One, not two, because the log was cleared after the first failure.
    EXPECT_EQ(log_.Exceptions().size(), 1u);
}

TEST_F(HapticsServiceTest, VibrateIsNotGatedByTheSwitchAndSwallowsFailures) {
    auto device = InstallDevice(true);
    service_->hapticsEnabled->value = false;
    service_->Vibrate();
    EXPECT_EQ(device->vibrations, 1);
    // The device counts the call and then throws; the service must log that and return normally.
    device->failImpact = true;
    EXPECT_NO_THROW(service_->Vibrate());
    EXPECT_EQ(log_.Exceptions().size(), 1u);
}

TEST_F(HapticsServiceTest, SwitchIsReadAtEachCall) {
    auto device = InstallDevice(true);
    service_->LightImpact();
    service_->hapticsEnabled->SetAndNotify(false);
    service_->LightImpact();
    service_->hapticsEnabled->SetAndNotify(true);
    service_->LightImpact();
    // The first and third calls play and the one between is dropped, which gives two.
    EXPECT_EQ(device->impacts.size(), 2u);
}

TEST_F(HapticsServiceTest, LoadedAssetFollowsTheSharedHapticsPreference) {
    // The asset names no switch, so reading it takes the fallback to the shared preferences.
    auto provider = std::make_shared<Engine::MemoryResourceProvider>();
    provider->Add("HapticsService.json", R"({"$type": "HapticsService"})");
    Engine::AssetDatabase::Shared().SetProvider(provider);

    auto loaded = HapticsService::Load();
    ASSERT_NE(loaded, nullptr);
    auto prefs = ::Tovu::Services::SharedAssets::UserPrefs();
    // Compares pointers: it must be the same flag object, since an equal value alone would not
    // follow later changes.
    EXPECT_EQ(loaded->hapticsEnabled, prefs->hapticsOn);
    EXPECT_EQ(HapticsService::Load(), loaded);  // one object for the process

    auto device = InstallDevice(true);
    // Changed through the preferences only; the service is not told and must see it at the next
    // impact.
    prefs->hapticsOn->SetAndNotify(false);
    loaded->HeavyImpact();
    EXPECT_TRUE(device->impacts.empty());
    prefs->hapticsOn->SetAndNotify(true);
    loaded->HeavyImpact();
    EXPECT_EQ(device->impacts.size(), 1u);
}

TEST_F(HapticsServiceTest, AssetMayNameItsOwnSwitch) {
    // Registering the variable kinds first also covers the case where Load finds "BoolVar" already
    // known.
    Core::RegisterVariableAssetTypes();
    auto provider = std::make_shared<Engine::MemoryResourceProvider>();
    provider->Add("HapticsService.json",
                  R"({"$type": "HapticsService", "hapticsEnabled": "Variables/Buzz"})");
    // False differs from the value the built-in resource test expects, so it shows that the named
    // flag was really read.
    provider->Add("Variables/Buzz.json", R"({"$type": "BoolVar", "value": false})");
    Engine::AssetDatabase::Shared().SetProvider(provider);

    auto loaded = HapticsService::Load();
    ASSERT_NE(loaded, nullptr);
    // Loading the path again gives the same object, so this checks identity and not just an equal
    // value.
    EXPECT_EQ(loaded->hapticsEnabled, Engine::AssetDatabase::Shared().Load<Core::BoolVar>("Variables/Buzz"));
    EXPECT_FALSE(loaded->hapticsEnabled->value);
}

TEST_F(HapticsServiceTest, BuiltInResourceLoads) {
    // Reads the real resource directory, so this also checks that the shipped asset file can be
    // found and parsed.
    Engine::AssetDatabase::Shared().SetProvider(
        std::make_shared<Engine::DirectoryResourceProvider>(TOVU_RESOURCES_DIR));
    auto loaded = HapticsService::Load();
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->hapticsEnabled, nullptr);
    EXPECT_TRUE(loaded->hapticsEnabled->value);  // haptics are on until the player turns them off
}

}  // namespace
}  // namespace Tovu::Haptics
