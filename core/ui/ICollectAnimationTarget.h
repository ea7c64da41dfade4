#pragma once

namespace Tovu::GFX {

// A screen element that collected rewards fly to; it reacts (a shake or pulse) when something lands.
class ICollectAnimationTarget {
public:
    virtual ~ICollectAnimationTarget() = default;
    virtual void React() = 0;
};

}  // namespace Tovu::GFX
