#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace Tovu::Engine {

class GameObject;

// Position, scale and place in the hierarchy of a GameObject. Every object has exactly one (a Transform or a
// RectTransform), created with it. A transform owns the objects of its children, in sibling order; the
// scene owns the roots. There is no rotation: nothing in the game turns objects in space.
class Transform : public Component {
public:
    Transform();
    ~Transform() override;

    Transform* parent() const { return parent_; }
    // Moves this object under `parent` (null: a root of its scene) as its last child. With
    // worldPositionStays the world position and scale are kept, otherwise the local ones. Parenting under
    // itself or a descendant throws ArgumentException.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    int childCount() const { return static_cast<int>(children_.size()); }
    // Throws IndexOutOfRangeException outside 0..childCount-1.
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by "/" below this transform; null when missing.
    Transform* Find(std::string_view path) const;

    // Position among the siblings (the scene's roots for a root).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped into range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void set_localPosition(Vec3 p) { localPosition_ = p; }
    Vec3 position() const;
    void set_position(Vec3 world);
    Vec3 localScale() const { return localScale_; }
    void set_localScale(Vec3 s) { localScale_ = s; }
    // The product of the scales from the root down to this transform.
    Vec3 lossyScale() const;

    // Local point of this transform to world space and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

protected:
    Vec3 localPosition_{};
    Vec3 localScale_{1, 1, 1};

private:
    friend class GameObject;
    friend class SceneManager;
    friend class RectTransform;

    // The list that owns this object: the parent's children or the scene's roots.
    std::vector<std::unique_ptr<GameObject>>& OwnerList() const;
    std::unique_ptr<GameObject> DetachFromOwner();
    // Takes over the place in the hierarchy (parent, children, position, scale) of the transform it replaces.
    void TakeOver(Transform& old);

    Transform* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace Tovu::Engine
