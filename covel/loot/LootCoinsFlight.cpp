/*
 * Spawns a batch of coin images, moves each with its own tween to one common point and counts the
 * landings down until the last one triggers a callback. The constructor ties the animation event
 * to FlyCoins, which turns both end points into the layer's units through InLayer before it makes
 * the coins. All tweens carry this component as their id, which is how OnDestroy ends them
 * together.
 */
#include "covel/loot/LootCoinsFlight.h"

#include <algorithm>
#include <cmath>

#include "core/services/ServiceLocator.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiFactory.h"
#include "slot/interfaces/ISoundService.h"

namespace Tovu::Covel {

LootCoinsFlight::LootCoinsFlight() {
    OnAnimationEvent(kFlyCoinsEvent, [this](const Engine::AnimationEvent& e) { FlyCoins(e.intParameter); });
}

void LootCoinsFlight::Awake() {
    // A service set beforehand is kept. If the locator has none either, the coins fly without
    // sound.
    if (!soundService) {
        soundService = Services::ServiceLocator::TryGetS<Audio::ISoundService>();
    }
}

void LootCoinsFlight::OnDestroy() {
    Engine::Tweens::Kill(this);
}

// Gives the centre of a rect relative to the layer's centre, in the layer's own units. If the
// layer is 1920 wide in the world and 960 in its own units, the scale is 2 and an offset of 200
// becomes 100. A zero width falls back to a scale of 1, so nothing is divided by zero.
Engine::Vec2 LootCoinsFlight::InLayer(const Engine::RectTransform& rect) const {
    const Engine::Rect world = rect.WorldRect();
    const Engine::Rect space = layer->WorldRect();
    const float width = layer->rect().width;
    const float scale = width > 0 && space.width > 0 ? space.width / width : 1.0f;
    return (world.center() - space.center()) * (1.0f / scale);
}

void LootCoinsFlight::FlyCoins(int count) {
    // A count of zero or less still sends one coin, so that there is a landing to run `arrived`.
    count = std::max(1, count);
    if (!layer || !source || !target) {
        // Nothing to fly between: the coins land at once.
        if (arrived) {
            arrived();
        }
        return;
    }
    if (soundService) {
        soundService->Play(kSound, 1, 1, false, 0);
    }
    const Engine::Vec2 from = InLayer(*source);
    const Engine::Vec2 to = InLayer(*target);
    Engine::SceneManager::BuildScope build;
    Engine::Ref<LootCoinsFlight> self(this);
    // Flights that overlap share this counter: 2 coins added while 3 are in the air make 5, and
    // `arrived` waits for the last of them.
    inFlight_ += count;
    for (int i = 0; i < count; ++i) {
        Engine::Image* coin = Engine::UiFactory::CreateImage(
            "FlyingCoin", layer.Get(), Engine::Vec2(coinSize, coinSize), Engine::Color::White(), coinSprite);
        coin->set_raycastTarget(false);
        // A little spread round the covel, so the coins leave as a cascade rather than one dot.
        const float angle = static_cast<float>(i) * 2.4f;
        const Engine::Vec2 start = from + Engine::Vec2(std::cos(angle), std::sin(angle)) * (20.0f + 6.0f * i);
        Engine::RectTransform* rect = coin->rectTransform();
        rect->set_anchoredPosition(start);
        Engine::Ref<Engine::RectTransform> moving(rect);
        // Delays grow with the index: of 10 coins the last leaves after 0.45 seconds and lands at
        // 1.35.
        Engine::Tweens::To<Engine::Vec2>(
            [moving] { return moving ? moving->anchoredPosition() : Engine::Vec2(); },
            [moving](Engine::Vec2 at) {
                if (moving) {
                    moving->set_anchoredPosition(at);
                }
            },
            to, kFlightSeconds)
            .SetDelay(kStagger * static_cast<float>(i))
            .SetEase(Engine::Ease::InQuad)
            .SetUpdate(false)
            .SetId(this)
            .OnComplete([self, moving] {
                // The coin and the component are checked separately, because a coin that is
                // already gone must still be counted or the counter would never reach zero.
                if (moving) {
                    Engine::Destroy(moving->gameObject());
                }
                if (!self) {
                    return;
                }
                self->inFlight_ -= 1;
                if (self->inFlight_ == 0 && self->arrived) {
                    self->arrived();
                }
            });
    }
}

}  // namespace Tovu::Covel
