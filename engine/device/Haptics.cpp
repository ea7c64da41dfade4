#include "engine/device/Haptics.h"

#include <utility>

namespace Tovu::Engine {

namespace {

// This platform has no haptics hardware.
class NoHapticsDevice final : public Haptics::Device {
public:
    bool IsSupported() const override { return false; }
    void Impact(HapticImpact) override {}
    void Vibrate() override {}
};

std::shared_ptr<Haptics::Device>& CurrentDevice() {
    static std::shared_ptr<Haptics::Device> device = std::make_shared<NoHapticsDevice>();
    return device;
}

}  // namespace

bool Haptics::IsSupported() {
    return CurrentDevice()->IsSupported();
}

void Haptics::Impact(HapticImpact kind) {
    // Held for the call, so a device replaced from inside its own call stays alive until it returns.
    const std::shared_ptr<Device> current = CurrentDevice();
    current->Impact(kind);
}

void Haptics::Vibrate() {
    const std::shared_ptr<Device> current = CurrentDevice();
    current->Vibrate();
}

void Haptics::SetDevice(std::shared_ptr<Device> device) {
    CurrentDevice() = device ? std::move(device) : std::make_shared<NoHapticsDevice>();
}

const std::shared_ptr<Haptics::Device>& Haptics::device() {
    return CurrentDevice();
}

}  // namespace Tovu::Engine
