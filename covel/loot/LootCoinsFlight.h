#pragma once

#include <functional>
#include <memory>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Audio {
class ISoundService;
}

namespace Tovu::Covel {

// The coins pulled out of the raided covel: on the screen animation's "FlyCoins" event (its int argument is
// the number of coins) coins leave `source` one after the other and fly to `target` in game time, with the
// cascade sound; when the last one lands, `arrived` runs once for the flight. Coins still in the air die
// with the component. Main thread only.
class LootCoinsFlight : public Engine::Behaviour, public Engine::AnimationEventReceiver {
public:
    static constexpr const char* kFlyCoinsEvent = "FlyCoins";
    static constexpr const char* kSound = "loot_pull_coins_animation";
    static constexpr float kFlightSeconds = 0.9f;
    static constexpr float kStagger = 0.05f;

    LootCoinsFlight();

    // The layer the coins fly in (fills the screen); the covel they leave and the loot sum they reach.
    Engine::Ref<Engine::RectTransform> layer;
    Engine::Ref<Engine::RectTransform> source;
    Engine::Ref<Engine::RectTransform> target;
    std::shared_ptr<Engine::Sprite> coinSprite;
    float coinSize = 56;
    std::function<void()> arrived;
    // Read from the service locator when the component wakes if left unset.
    std::shared_ptr<Audio::ISoundService> soundService;

    void FlyCoins(int count);
    int coinsInFlight() const { return inFlight_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Vec2 InLayer(const Engine::RectTransform& rect) const;

    int inFlight_ = 0;
};

}  // namespace Tovu::Covel
