#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/time/Clock.h"
#include "platform/analytics/AnalyticsCall.h"

namespace Tovu::Platform {

// The bounded queue between the senders and the analytics file writer. When it holds `capacity` calls a
// new call is dropped (the calls already waiting keep their order and are all written) and counted: a
// stalled disk costs the newest analytics lines, never the frame. Not synchronised: the writer guards it.
class AnalyticsCallQueue {
public:
    struct Item {
        Engine::UtcTime time;
        AnalyticsCall call;
    };

    // A capacity of 0 is taken as 1.
    explicit AnalyticsCallQueue(std::size_t capacity) : capacity_(capacity == 0 ? 1 : capacity) {}

    // False, and counted as dropped, when the queue is full.
    bool Push(Item item) {
        if (items_.size() >= capacity_) {
            ++dropped_;
            return false;
        }
        items_.push_back(std::move(item));
        return true;
    }
    // Everything waiting, oldest first; the queue is empty afterwards.
    std::deque<Item> TakeAll() {
        std::deque<Item> taken;
        taken.swap(items_);
        return taken;
    }

    bool Empty() const { return items_.empty(); }
    std::size_t Size() const { return items_.size(); }
    std::size_t Capacity() const { return capacity_; }
    std::uint64_t DroppedCount() const { return dropped_; }

private:
    std::size_t capacity_;
    std::deque<Item> items_;
    std::uint64_t dropped_ = 0;
};

}  // namespace Tovu::Platform
