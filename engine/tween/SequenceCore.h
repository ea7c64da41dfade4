#pragma once

#include <functional>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace Tovu::Engine::Detail {

// A time line of nested tweens and callbacks (see Sequence).
class SequenceCore final : public TweenCore {
public:
    explicit SequenceCore(TweenManager& owner) : TweenCore(owner) { ease = Ease::Linear; }

    struct Item {
        double start = 0;
        TweenCore* tween = nullptr;  // owned by the manager's slot table; dies with this sequence
        std::function<void()> callback;
        // Local time the nested tween was last driven to; -1 when not reached in the current loop.
        double lastLocal = -1;
    };

    double LoopDuration() const override { return duration_; }
    void Startup() override;
    void Apply(std::int64_t loop, double t) override;
    void ResetToStart() override;
    bool KeysAlive() const override;
    SequenceCore* AsSequence() override { return this; }

    // Building (before the sequence starts).
    bool locked() const { return initialized || parent != nullptr; }
    void Insert(double at, TweenCore* tween);
    void InsertCallback(double at, std::function<void()> callback);
    void AppendInterval(double seconds);
    void PrependInterval(double seconds);
    double duration() const { return duration_; }
    double lastInsert() const { return lastInsert_; }
    const std::vector<Item>& items() const { return items_; }

private:
    // Moves the time line to effective position p (within a loop), crossing items in time order.
    bool DriveTo(double p);
    bool DriveItem(Item& item, double p);
    void ResetItems();

    std::vector<Item> items_;  // in time order once started; insertion order before
    double duration_ = 0;
    double lastInsert_ = 0;
    std::int64_t lastLoop_ = 0;
    double lastP_ = -1;  // -1: before the start of the current loop
};

}  // namespace Tovu::Engine::Detail
