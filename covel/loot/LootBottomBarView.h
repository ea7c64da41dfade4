#pragma once

#include <cstdint>
#include <vector>

#include "core/views/NumberRunner.h"
#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Tovu::Covel {

class LootWheelAnimation;
class LootWheelDisc;

// The lower half of the loot screen: the wheel with one percentage per segment, the bet multiplier badge,
// the "press to start" hint and the gold won so far on this screen. The wheel's start and stop promises
// resolve on real-time delays, so the raised time scale of the coins never stretches them. Main thread only.
class LootBottomBarView : public Engine::Behaviour {
public:
    static constexpr const char* kBetMultiFormat = "Win x{0}";

    // ---- Set by the screen's builder.
    // The badge; its first text child shows kBetMultiFormat.
    Engine::Ref<Engine::GameObject> betMultiObject;
    Engine::Ref<Engine::GameObject> wheelWinOverlay;
    // One text per segment, in wheel order (remade by the wheel disc when the wheel's size changes).
    std::vector<Engine::Ref<Engine::Text>> wheelSegments;
    Engine::Ref<UI::NumberRunner> lootSum;
    Engine::Ref<LootWheelAnimation> wheelAnimator;
    // Draws the wheel; optional (without it the segment texts are the template's).
    Engine::Ref<LootWheelDisc> wheelDisc;
    Engine::Ref<Engine::GameObject> pressToStart;
    Engine::Ref<Engine::GameObject> lootAmountContainer;

    // The segment text of a wheel fraction: 0.25 -> "25%".
    static std::string SegmentText(float fraction);

    Engine::Promise<> SetData(int betMulti, const std::vector<float>& wheelSegmentsPercentages);
    // Resolves once the wheel turns at full speed.
    Engine::Promise<> StartWheel();
    // Resolves once the wheel rests on winIndex, with the loot sum shown. `immediately` is kept for callers
    // that ask for it; the stop always takes its full time.
    Engine::Promise<> StopWheel(int winIndex, bool immediately);
    Engine::Promise<> ResetWheel();
    // The request failed: the wheel stops on some segment and is reset.
    void OnError();
    void UpdateLootSum(std::int64_t win);

protected:
    void OnDestroy() override;

private:
    int SegmentCount() const;
};

}  // namespace Tovu::Covel
