/*
 * Moves an element under another parent and back, with the OriginalParentData component on the
 * element's own object as the only state between the two calls. Lift fills the record and sets its
 * flag; PutBack acts only on a set flag and clears it. Both finish by writing one object layer
 * over the whole subtree.
 */
#include "core/ui/RewardLayerMove.h"

#include "core/ui/OriginalParentData.h"
#include "engine/scene/GameObject.h"

namespace Tovu::UI {

namespace {

OriginalParentData& DataOf(Engine::Transform& element) {
    Engine::GameObject* object = element.gameObject();
    if (auto* data = object->GetComponent<OriginalParentData>()) {
        return *data;
    }
    return *object->AddComponent<OriginalParentData>();
}

}  // namespace

void RewardLayerMove::Lift(Engine::Transform* element, Engine::Transform* rewardsLayer) {
    if (element == nullptr || rewardsLayer == nullptr || element->gameObject()->IsBeingDestroyed() ||
        rewardsLayer->gameObject()->IsBeingDestroyed()) {
        return;
    }
    OriginalParentData& data = DataOf(*element);
    if (data.switched) {
        return;
    }
    // Parent and layer are read before the move, since SetParent and SetLayerRecursively overwrite
    // them.
    data.originalParent = element->parent();
    data.originalLayer = element->gameObject()->layer();
    data.switched = true;
    element->SetParent(rewardsLayer, true);
    SetLayerRecursively(element, kDialogsLayer);
}

void RewardLayerMove::PutBack(Engine::Transform* element) {
    if (element == nullptr || element->gameObject()->IsBeingDestroyed()) {
        return;
    }
    // For an element that was never lifted this adds a fresh record with switched false, so the
    // call ends just below.
    OriginalParentData& data = DataOf(*element);
    if (!data.switched) {
        return;
    }
    data.switched = false;
    // Get gives null for a destroyed parent as well as for none, while Raw is null only if none
    // was recorded. With a destroyed parent neither branch runs.
    if (Engine::Transform* parent = data.originalParent.Get();
        parent && !parent->gameObject()->IsBeingDestroyed()) {
        element->SetParent(parent, true);
    } else if (data.originalParent.Raw() == nullptr) {
        // It was a root of its scene.
        element->SetParent(nullptr, true);
    }
    // Descendants get the element's layer, as none of their own was recorded.
    SetLayerRecursively(element, data.originalLayer);
}

bool RewardLayerMove::IsLifted(const Engine::Transform* element) {
    if (element == nullptr) {
        return false;
    }
    const auto* data = element->gameObject()->GetComponent<OriginalParentData>();
    return data != nullptr && data->switched;
}

void RewardLayerMove::SetLayerRecursively(Engine::Transform* root, int layer) {
    if (root == nullptr) {
        return;
    }
    root->gameObject()->set_layer(layer);
    for (int i = 0; i < root->childCount(); ++i) {
        SetLayerRecursively(root->GetChild(i), layer);
    }
}

}  // namespace Tovu::UI
