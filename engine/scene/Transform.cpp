/*
 * Keeps game objects in an owning tree and converts points between a transform's local space and
 * the world. An object is owned by exactly one list, its parent's children or its scene's roots,
 * and OwnerList picks that list from parent_. Reparenting and reordering both take the unique_ptr
 * out of the list and put it back elsewhere, so parent_ and the owning list have to change
 * together. World values are not cached: they are worked out from the ancestors at each call.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Tovu::Engine {

namespace {
// Gives 0 for a zero divisor, so an axis flattened by a zero scale converts to local 0 instead of
// infinity or NaN.
float SafeDivide(float a, float b) {
    return b == 0 ? 0 : a / b;
}
Vec3 SafeDivide(Vec3 a, Vec3 b) {
    return {SafeDivide(a.x, b.x), SafeDivide(a.y, b.y), SafeDivide(a.z, b.z)};
}
}  // namespace

Transform::Transform() = default;

Transform::~Transform() = default;

std::vector<std::unique_ptr<GameObject>>& Transform::OwnerList() const {
    return parent_ ? parent_->children_ : gameObject()->scene_->roots_;
}

// Looks in the list chosen by the current parent_, so it has to run before parent_ changes. The
// caller receives ownership and must store it, or the object is destroyed; parent_ itself is left
// as it was.
std::unique_ptr<GameObject> Transform::DetachFromOwner() {
    auto& list = OwnerList();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == gameObject()) {
            std::unique_ptr<GameObject> owned = std::move(*it);
            list.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Transform::TakeOver(Transform& old) {
    parent_ = old.parent_;
    children_ = std::move(old.children_);
    old.children_.clear();
    // The children point back with raw pointers, which would still lead to the replaced transform.
    for (auto& child : children_) {
        child->transform_->parent_ = this;
    }
    localScale_ = old.localScale_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* self = gameObject();
    if (parent == parent_ || self->destroying_) {
        return;
    }
    // All refusals come before the first change, so a throw leaves the tree as it was. A cycle
    // would also make the parent walks in root, IsChildOf and lossyScale endless.
    if (parent && parent->IsChildOf(this)) {
        throw ArgumentException("cannot put '" + self->name() + "' under itself or one of its descendants");
    }
    if (parent && parent->gameObject()->destroying_) {
        throw InvalidOperationException("cannot put '" + self->name() + "' under '" +
                                        parent->gameObject()->name() + "', which is being destroyed");
    }
    Scene* target = parent ? parent->gameObject()->scene_ : self->scene_;
    if (!target->isLoaded()) {
        throw InvalidOperationException("cannot move '" + self->name() + "' into an unloaded scene");
    }
    // Read while the old parent still applies; after parent_ changes these calls would answer for
    // the new place.
    const Vec3 worldPosition = position();
    const Vec3 worldScale = lossyScale();

    std::unique_ptr<GameObject> owned = DetachFromOwner();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(std::move(owned));
    } else {
        target->roots_.push_back(std::move(owned));
    }
    if (target != self->scene_) {
        self->SetSceneRecursive(target);
    }
    if (worldPositionStays) {
        // World scale 2 under a parent of world scale 0.5 becomes local scale 4.
        localScale_ = parent ? SafeDivide(worldScale, parent->lossyScale()) : worldScale;
        set_position(worldPosition);
    }
    self->manager().OnHierarchyChanged(*self);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) {
        t = t->parent_;
    }
    return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == ancestor) {
            return true;
        }
    }
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        throw IndexOutOfRangeException("child index " + std::to_string(index) + " is out of range for '" +
                                       gameObject()->name() + "' with " + std::to_string(childCount()) +
                                       " children");
    }
    return children_[static_cast<std::size_t>(index)]->transform_;
}

// Takes the first child with a matching name at each level and does not go back to try a later
// sibling of the same name. Empty segments are skipped, so "A//B" equals "A/B", and a path of
// slashes alone gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) {
            continue;
        }
        const Transform* next = nullptr;
        for (const auto& child : t->children_) {
            if (child->name() == segment) {
                next = child->transform_;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        t = next;
    }
    return t == this ? nullptr : const_cast<Transform*>(t);
}

int Transform::GetSiblingIndex() const {
    const auto& list = OwnerList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == gameObject()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    auto& list = OwnerList();
    int current = GetSiblingIndex();
    if (current < 0 || list.empty()) {
        return;
    }
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (index == current) {
        return;
    }
    // The index counts in the list after removal: moving A of A, B, C to 2 leaves B, C and inserts
    // at the end, giving B, C, A.
    std::unique_ptr<GameObject> owned = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, std::move(owned));
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(OwnerList().size()) - 1);
}

// Recurses to the root through TransformPoint. It goes through the virtual localPosition, so a
// subclass that overrides it is respected.
Vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition()) : localPosition();
}

void Transform::set_position(Vec3 world) {
    set_localPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_) {
        s = s.Scale(t->localScale_);
    }
    return s;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return position() + lossyScale().Scale(local);
}

// Undoes TransformPoint except on axes with zero world scale, where the result is 0.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return SafeDivide(world - position(), lossyScale());
}

}  // namespace Tovu::Engine
