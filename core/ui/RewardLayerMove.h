#pragma once

#include "engine/scene/Transform.h"

namespace Tovu::UI {

// Moves screen elements onto the rewards layer, the layer drawn above the collect mask while collected
// rewards fly onto their counters, and back again. An element remembers where it came from in an
// OriginalParentData component on its own object (added on first use).
//
// Lifting records the element's parent and object layer once, moves it under the rewards layer keeping its
// world position and scale, and puts it and everything below it on kDialogsLayer; lifting it again while it
// is on the rewards layer changes nothing, so the first remembered parent and layer stay. Putting it back
// moves it under the remembered parent keeping its world position and puts the remembered layer back on it
// and everything below it. An element that is not on the rewards layer is left where it is, and one whose
// remembered parent has gone meanwhile stays where it is (with its layer put back): it has nowhere to go.
// Objects being destroyed are neither moved nor moved to. Main thread only.
class RewardLayerMove {
public:
    RewardLayerMove() = delete;

    // The object layer of what draws with the dialogs ("Dialogs"): elements carry it while they sit on the
    // rewards layer. Object layers are scene data; what draws a lifted element above the mask is its new
    // parent.
    static constexpr const char* kDialogsLayerName = "Dialogs";
    static constexpr int kDialogsLayer = 5;

    // Moves `element` under `rewardsLayer`. Nothing for a null element, and nothing without a rewards layer
    // (the element then stays where it is and is not marked as lifted).
    static void Lift(Engine::Transform* element, Engine::Transform* rewardsLayer);
    // Moves a lifted `element` back; nothing for null.
    static void PutBack(Engine::Transform* element);
    // Whether `element` sits on the rewards layer now.
    static bool IsLifted(const Engine::Transform* element);

    // Sets `layer` on the object of `root` and on every object below it, inactive ones included.
    static void SetLayerRecursively(Engine::Transform* root, int layer);
};

}  // namespace Tovu::UI
