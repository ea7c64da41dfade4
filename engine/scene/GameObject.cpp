/*
 * Builds scene objects, links them into the tree and searches it. Ownership runs downwards: a
 * scene owns its roots, a transform owns the child objects, and an object owns its components,
 * while the parent, scene and transform pointers are plain back links. Both Create overloads end
 * in Place, which does the linking. Changes to the active flag or the component list are stored
 * first and then reported to the SceneManager, unless the object is already being destroyed. The
 * static searches share the manager's walk, whose callback returns false to stop.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace Tovu::Engine {

// The transform is created here and goes in first, so it sits at components_[0]; ReplaceTransform
// relies on that slot.
GameObject::GameObject(std::string name, TransformKind kind) : Object(std::move(name)) {
    std::unique_ptr<Transform> t;
    if (kind == TransformKind::Rect) {
        t = std::make_unique<RectTransform>();
    } else {
        t = std::make_unique<Transform>();
    }
    t->gameObject_ = this;
    // The name parameter was moved into the base class, so the stored name is read back instead.
    t->set_name(this->name());
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children first, then components in reverse order of addition.
    if (transform_) {
        // The children are owned through the transform, which is itself a component, so they must
        // go before the components are released. Moving the list out first means children_ is
        // already empty while they are destroyed.
        auto children = std::move(transform_->children_);
        children.clear();
    }
    while (!components_.empty()) {
        // Removing from the back leaves the transform at index 0 until last, so it outlives the
        // other components.
        components_.pop_back();
    }
}

// Takes ownership of the new object and hands it to its parent or scene. If the scene is unloaded
// it throws before anything is linked, and the unique_ptr frees the object.
GameObject* GameObject::Place(std::unique_ptr<GameObject> object, Transform* parent, Scene* scene) {
    if (!scene->isLoaded()) {
        throw InvalidOperationException("cannot create '" + object->name() + "' in unloaded scene '" +
                                        scene->name() + "'");
    }
    GameObject* raw = object.get();
    raw->scene_ = scene;
    raw->transform_->parent_ = parent;
    if (parent) {
        // Made under an object that is being destroyed: it goes with it, without ever waking.
        raw->destroying_ = parent->gameObject()->destroying_;
        parent->children_.push_back(std::move(object));
    } else {
        scene->roots_.push_back(std::move(object));
    }
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent, TransformKind kind) {
    Scene* scene = nullptr;
    if (parent) {
        // A child joins its parent's scene, whichever scene is active.
        scene = parent->gameObject()->scene_;
    } else {
        SceneManager* manager = SceneManager::Current();
        if (!manager) {
            throw InvalidOperationException("cannot create '" + name + "': no engine is running");
        }
        scene = manager->DefaultSceneForNewObjects();
        if (!scene) {
            throw InvalidOperationException("cannot create '" + name + "': no scene is loaded");
        }
    }
    // The constructor is private, which std::make_unique could not call, hence the explicit new.
    return Place(std::unique_ptr<GameObject>(new GameObject(std::move(name), kind)), parent, scene);
}

GameObject* GameObject::Create(std::string name, Scene& scene, TransformKind kind) {
    return Place(std::unique_ptr<GameObject>(new GameObject(std::move(name), kind)), nullptr, &scene);
}

GameObject* GameObject::Find(const std::string& nameOrPath, bool includeInactive) {
    SceneManager& manager = SceneManager::Instance();
    // A leading "/" only says that the path starts at a root, which every path here does.
    const std::string name = !nameOrPath.empty() && nameOrPath[0] == '/' ? nameOrPath.substr(1) : nameOrPath;
    // Without a slash the text is a plain name that may match at any depth. With one,
    // "/Root/Hidden/Deep" splits into the root name "Root" and the rest "Hidden/Deep".
    auto slash = name.find('/');
    GameObject* found = nullptr;
    if (slash == std::string::npos) {
        manager.ForEachGameObject(
            [&](GameObject& o) {
                if (o.name() == name) {
                    found = &o;
                }
                return found == nullptr;
            },
            includeInactive);
        return found;
    }
    // A path: a root of that name, then the rest below it.
    std::string rootName = name.substr(0, slash);
    std::string rest = name.substr(slash + 1);
    manager.ForEachGameObject(
        [&](GameObject& o) {
            // The walk also visits objects below the roots, so the missing parent is what
            // identifies a root. If the rest isn't found under this one, the walk goes on to
            // another root of the same name.
            if (!o.transform_->parent_ && o.name() == rootName) {
                if (Transform* t = o.transform_->Find(rest)) {
                    // The walk's filter covers only the root, so the object at the end of the path
                    // needs its own check.
                    if (includeInactive || t->gameObject()->activeInHierarchy()) {
                        found = t->gameObject();
                    }
                }
            }
            return found == nullptr;
        },
        includeInactive);
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag, bool includeInactive) {
    GameObject* found = nullptr;
    SceneManager::Instance().ForEachGameObject(
        [&](GameObject& o) {
            if (o.tag_ == tag) {
                found = &o;
            }
            return found == nullptr;
        },
        includeInactive);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag, bool includeInactive) {
    std::vector<GameObject*> out;
    SceneManager::Instance().ForEachGameObject(
        [&](GameObject& o) {
            if (o.tag_ == tag) {
                out.push_back(&o);
            }
            // Never stops early, so the matches come back in walk order.
            return true;
        },
        includeInactive);
    return out;
}

RectTransform* GameObject::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform_);
}

SceneManager& GameObject::manager() const {
    return scene_->manager();
}

// Climbs to the root and stops at the first cleared flag; nothing is cached, so the cost grows
// with depth.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o;) {
        if (!o->activeSelf_) {
            return false;
        }
        const Transform* p = o->transform_->parent_;
        o = p ? p->gameObject() : nullptr;
    }
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Stored before the manager is told, so that activeInHierarchy already gives the new answer
    // during the notification.
    activeSelf_ = active;
    if (!destroying_) {
        manager().OnHierarchyChanged(*this);
    }
}

// The owner, the name and the list entry are all in place before the manager hears of the
// component, so code run from that call can already find it through its object.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    component->set_name(name());
    Component* raw = component.get();
    components_.push_back(std::move(component));
    if (!destroying_) {
        manager().OnComponentAdded(*raw);
    }
    return raw;
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    // Read before TakeOver, while the old transform is still intact.
    const Vec3 local = old->localPosition();
    replacement->gameObject_ = this;
    replacement->set_name(name());
    replacement->TakeOver(*old);
    std::unique_ptr<Component> oldOwned = std::move(components_[0]);
    components_[0] = std::move(replacement);
    transform_ = static_cast<Transform*>(components_[0].get());
    // Must follow the takeover, because a RectTransform turns this position into anchoredPosition
    // using its parent's rectangle; a root rectangle keeps only z.
    transform_->set_localPosition(local);
    oldOwned->Kill();
    // The old transform is handed to the manager instead of being freed on return, so pointers to
    // it don't dangle at once.
    manager().deadComponents_.push_back(std::move(oldOwned));
    return transform_;
}

// Each object stores its own scene pointer, so the whole subtree has to change together. Ownership
// in the scenes' root lists is not touched here.
void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : transform_->children_) {
        child->SetSceneRecursive(scene);
    }
}

}  // namespace Tovu::Engine
