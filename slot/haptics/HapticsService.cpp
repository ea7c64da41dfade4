/*
 * Sends the three impacts through one gate, Haptic, which checks the switch, asks the device for
 * support, then plays and logs. The switch is a flag object bound when the asset is read and
 * consulted at each impact, so a change applies from the next one on. Vibrate goes straight to the
 * device. Both paths turn exceptions into error lines.
 */
#include "slot/haptics/HapticsService.h"

#include <exception>
#include <string>

#include "core/logger/TovuLogger.h"
#include "core/variables/VariableAssetTypes.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "server/models/UserPrefsConfig.h"

namespace Tovu::Haptics {

using Core::Logger::TovuLogger;

namespace {

void ReadHapticsAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& service = static_cast<HapticsService&>(asset);
    service.hapticsEnabled = Engine::AssetReference::Read<Core::BoolVar>(json, "hapticsEnabled");
    if (!service.hapticsEnabled) {
        // Takes the preference's flag object itself, not a copy of its value, so later changes of
        // the setting are seen here.
        service.hapticsEnabled =
            Engine::AssetReference::Shared<User::UserPrefsConfig>(HapticsService::kUserPrefsPath)->hapticsOn;
    }
}

std::string UnsupportedLine(Engine::HapticImpact type) {
    std::string line = HapticsService::kUnsupportedFormat;
    const std::string placeholder = "{0}";
    // The format must keep its "{0}": without it find gives npos and replace throws
    // std::out_of_range. For Heavy the line starts "Haptic with config: HeavyImpact".
    line.replace(line.find(placeholder), placeholder.size(), Engine::HapticImpactName(type));
    return line;
}

}  // namespace

void RegisterHapticsAssetTypes(Engine::AssetTypeRegistry& registry) {
    // "BoolVar" stands for the whole group of variable kinds: when it is known, the group is not
    // registered again.
    if (!registry.Has("BoolVar")) {
        Core::RegisterVariableAssetTypes(registry);
    }
    if (!registry.Has(HapticsService::kTypeName)) {
        registry.Register(
            HapticsService::kTypeName, [] { return std::make_shared<HapticsService>(); }, ReadHapticsAsset);
    }
}

std::shared_ptr<HapticsService> HapticsService::Load() {
    RegisterHapticsAssetTypes();
    return Engine::AssetDatabase::Shared().Load<HapticsService>(Path);
}

void HapticsService::HeavyImpact() {
    Haptic(Engine::HapticImpact::Heavy);
}

void HapticsService::MediumImpact() {
    Haptic(Engine::HapticImpact::Medium);
}

void HapticsService::LightImpact() {
    Haptic(Engine::HapticImpact::Light);
}

void HapticsService::Haptic(Engine::HapticImpact type) {
    if (!hapticsEnabled || !hapticsEnabled->value) {
        return;
    }
    try {
        // The support query is inside the try as well, because a device may throw from it too.
        if (Engine::Haptics::IsSupported()) {
            Engine::Haptics::Impact(type);
            // Logged after the impact returns, so one that throws leaves no "played" line.
            TovuLogger::Log(kPlayedPrefix + std::string(Engine::HapticImpactName(type)));
        } else {
            // No fallback to the plain vibration: a long buzz is not what a short impact promises.
            TovuLogger::Log(UnsupportedLine(type));
        }
    } catch (...) {
        TovuLogger::Error(std::current_exception(),
                          "Haptic " + std::string(Engine::HapticImpactName(type)) + " failed");
    }
}

void HapticsService::Vibrate() {
    try {
        Engine::Haptics::Vibrate();
    } catch (...) {
        TovuLogger::Error(std::current_exception(), std::string("Vibrate failed"));
    }
}

}  // namespace Tovu::Haptics
