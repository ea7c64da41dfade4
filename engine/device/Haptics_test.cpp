/*
 * Checks that calls on Haptics reach whichever device is installed and that null brings back the
 * built-in one. The device is process-wide, so the fixture restores the built-in one after each
 * test.
 */
#include "engine/device/Haptics.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace Tovu::Engine {
namespace {

// Records what it receives, so a test that keeps its own shared pointer can inspect the calls even
// after the device has been replaced.
class CountingDevice final : public Haptics::Device {
public:
    bool IsSupported() const override { return true; }
    void Impact(HapticImpact kind) override { impacts.push_back(kind); }
    void Vibrate() override { ++vibrations; }

    std::vector<HapticImpact> impacts;
    int vibrations = 0;
};

class HapticsTest : public ::testing::Test {
protected:
    void TearDown() override { Haptics::SetDevice(nullptr); }
};

TEST_F(HapticsTest, BuiltInDeviceIsUnsupportedAndItsCallsAreHarmless) {
    EXPECT_FALSE(Haptics::IsSupported());
    Haptics::Impact(HapticImpact::Heavy);
    Haptics::Vibrate();
    ASSERT_NE(Haptics::device(), nullptr);
}

TEST_F(HapticsTest, InstalledDeviceReceivesTheCallsAndNullRestoresTheBuiltInOne) {
    auto device = std::make_shared<CountingDevice>();
    Haptics::SetDevice(device);
    EXPECT_TRUE(Haptics::IsSupported());
    Haptics::Impact(HapticImpact::Light);
    Haptics::Impact(HapticImpact::Heavy);
    Haptics::Vibrate();
    EXPECT_EQ(device->impacts, (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Heavy}));
    EXPECT_EQ(device->vibrations, 1);

    Haptics::SetDevice(nullptr);
    EXPECT_FALSE(Haptics::IsSupported());
    Haptics::Impact(HapticImpact::Medium);
    // Still two, so the Medium impact went to the built-in device and not to the one just removed.
    EXPECT_EQ(device->impacts.size(), 2u);
}

TEST_F(HapticsTest, DeviceReplacedDuringItsOwnCallStaysAliveUntilItReturns) {
    class SelfReplacing final : public Haptics::Device {
    public:
        bool IsSupported() const override { return true; }
        void Impact(HapticImpact) override {
            Haptics::SetDevice(nullptr);
            touched = true;  // would be a use after free if Haptics held no reference for the call
        }
        void Vibrate() override {}
        bool touched = false;
    };
    // A weak pointer observes the device's lifetime without prolonging it.
    std::weak_ptr<SelfReplacing> watch;
    {
        // The local pointer ends with this block, leaving Haptics as the only owner.
        // SetDevice(nullptr) inside Impact then drops that ownership, and only the reference held
        // for the call keeps the object alive for the write to `touched`.
        auto device = std::make_shared<SelfReplacing>();
        watch = device;
        Haptics::SetDevice(device);
    }
    Haptics::Impact(HapticImpact::Medium);
    // Once the call has returned, its reference is gone too and the device must have been
    // destroyed.
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(Haptics::IsSupported());
}

}  // namespace
}  // namespace Tovu::Engine
