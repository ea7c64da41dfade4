#pragma once

#include <memory>
#include <string_view>

namespace Tovu::Engine {

// The short impacts the device's haptics can give.
enum class HapticImpact { Light, Medium, Heavy };

// "LightImpact", "MediumImpact", "HeavyImpact".
constexpr std::string_view HapticImpactName(HapticImpact kind) {
    switch (kind) {
        case HapticImpact::Light:
            return "LightImpact";
        case HapticImpact::Medium:
            return "MediumImpact";
        case HapticImpact::Heavy:
            return "HeavyImpact";
    }
    return "UnknownImpact";
}

// The device's haptics (the vibration motor of a phone). Linux desktops have none: the built-in device says
// it is unsupported and its calls do nothing, so callers are expected to ask IsSupported() first. Tests and
// a port to a device with haptics install a device of their own. Main thread only.
class Haptics {
public:
    // What plays the impacts. The calls may throw; Haptics passes failures on to its caller.
    class Device {
    public:
        virtual ~Device() = default;
        virtual bool IsSupported() const = 0;
        virtual void Impact(HapticImpact kind) = 0;
        virtual void Vibrate() = 0;
    };

    Haptics() = delete;

    static bool IsSupported();
    // A short impact of the given strength.
    static void Impact(HapticImpact kind);
    // The device's plain, longer vibration.
    static void Vibrate();

    // Replaces the device; null puts back the built-in one (unsupported, does nothing).
    static void SetDevice(std::shared_ptr<Device> device);
    static const std::shared_ptr<Device>& device();
};

}  // namespace Tovu::Engine
