#pragma once

#include <any>
#include <string>
#include <utility>

#include "engine/base/Ref.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"

namespace Tovu::GFX {

// What one fly effect needs: the collect type it flies to (which also picks its template), the transform it
// is created under (so it starts there), an explicit destination rectangle (none: the marker of the collect
// type), whether it destroys itself on arrival, and data for the effect (the text of the spins effect).
// A plain record built fluently; each setter changes this record and returns it:
//
//   AnimatedView::CreateAndAnimate(AnimatedGFXData::Create().From(reel).To(CollectType::Spins)
//                                      .SetDestroyOnComplete(true).ExtraData(std::string("+5")));
struct AnimatedGFXData {
    std::string toType;
    Engine::Ref<Engine::Transform> fromParent;
    // Given (even when it has died since): the flight goes there instead of to the marker of toType.
    Engine::Ref<Engine::RectTransform> target;
    bool destroyOnComplete = false;
    std::any extraData;

    static AnimatedGFXData Create() { return {}; }

    AnimatedGFXData& From(Engine::Transform* parent) & {
        fromParent = parent;
        return *this;
    }
    AnimatedGFXData&& From(Engine::Transform* parent) && { return std::move(From(parent)); }
    AnimatedGFXData& To(std::string collectType) & {
        toType = std::move(collectType);
        return *this;
    }
    AnimatedGFXData&& To(std::string collectType) && { return std::move(To(std::move(collectType))); }
    AnimatedGFXData& SetDestroyOnComplete(bool flag) & {
        destroyOnComplete = flag;
        return *this;
    }
    AnimatedGFXData&& SetDestroyOnComplete(bool flag) && { return std::move(SetDestroyOnComplete(flag)); }
    AnimatedGFXData& ExtraData(std::any data) & {
        extraData = std::move(data);
        return *this;
    }
    AnimatedGFXData&& ExtraData(std::any data) && { return std::move(ExtraData(std::move(data))); }
};

}  // namespace Tovu::GFX
