#pragma once

#include <memory>

#include "core/variables/BoolVar.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/device/Haptics.h"
#include "slot/interfaces/IHapticsService.h"

namespace Tovu::Haptics {

// The haptics service: a data asset played through the device's haptics (Engine::Haptics).
//
//   resources/HapticsService.json: {"$type": "HapticsService"}
//
// "hapticsEnabled" may name a flag asset by path; without it the service follows the player's haptics
// preference (UserPrefsConfig::hapticsOn of the shared preferences at "Models/UserPrefsConfig"), so the
// settings switch and the service read the one flag. Main thread only.
class HapticsService : public Engine::Object, public IHapticsService {
public:
    static constexpr const char* Path = "HapticsService";
    static constexpr const char* kTypeName = "HapticsService";
    // Where the shared player preferences live (the same object the bootstrapper's shared assets give).
    static constexpr const char* kUserPrefsPath = "Models/UserPrefsConfig";

    // ---- Set on the asset: the haptics switch. Null counts as off.
    std::shared_ptr<Core::BoolVar> hapticsEnabled;

    // The asset at Path (null, with the database's log line, when it is missing). Registers its asset kind
    // first.
    static std::shared_ptr<HapticsService> Load();

    void HeavyImpact() override;
    void MediumImpact() override;
    void LightImpact() override;

    // The common step of the impacts: nothing while the switch is off; the impact and the debug line
    // "Haptic: <kind>" on a device with haptics; only the debug line saying the device is unsupported
    // otherwise. A failure of the device is logged as an error and goes no further.
    void Haptic(Engine::HapticImpact type);
    // The device's plain vibration, not gated by the switch (same failure handling).
    void Vibrate();

    static constexpr const char* kPlayedPrefix = "Haptic: ";
    static constexpr const char* kUnsupportedFormat =
        "Haptic with config: {0} Not available since device is not supported";
};
TOVU_SERVICE_NAME(HapticsService)

// Makes the "HapticsService" asset kind (and the flag kinds it refers to) known to the AssetDatabase. Calling
// again changes nothing.
void RegisterHapticsAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Haptics
