/*
 * Keeps two lists of references per key, idle and spawned, and moves instances between them. The
 * static calls reach the single pool component through Require, so Init has to run first; Take
 * then draws from the idle list or builds, and Return puts the instance back. Nothing tells the
 * pool when an instance is destroyed elsewhere, so the lists are pruned before they are counted or
 * drawn from.
 */
#include "engine/fx/ObjectPool.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/device/Console.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Tovu::Engine {

namespace {
// The pool of the running engine; it turns null when its root object goes with the engine.
Ref<ObjectPool>& Current() {
    static Ref<ObjectPool> pool;
    return pool;
}
}  // namespace

void ObjectPool::Entry::Prune() {
    // An object whose destruction has begun can still be alive, so both tests are needed. IsAlive
    // comes first because the second one dereferences.
    auto gone = [](const Ref<GameObject>& r) { return !r.IsAlive() || r->IsBeingDestroyed(); };
    std::erase_if(idle, gone);
    std::erase_if(spawned, gone);
}

ObjectPool& ObjectPool::Init(const std::vector<PoolTemplate>& templates) {
    ObjectPool* pool = Current().Get();
    if (pool == nullptr) {
        SceneManager& manager = SceneManager::Instance();
        GameObject* rootObject = GameObject::Create(kRootName, manager.persistentScene());
        // Idle instances sit under an inactive root: they do not wake until they are spawned.
        rootObject->SetActive(false);
        pool = rootObject->AddComponent<ObjectPool>();
        Current() = Ref<ObjectPool>(pool);
    }
    for (const PoolTemplate& t : templates) {
        Entry& entry = pool->Add(t);
        entry.Prune();
        // Instances that are out count too: with one idle, one spawned and an initialCount of 3, a
        // single new one is built.
        const int have = static_cast<int>(entry.idle.size() + entry.spawned.size());
        for (int i = have; i < t.initialCount; ++i) {
            GameObject* made = pool->Build(entry);
            if (made == nullptr) {
                // Gives up on this template after one failure, so the error is logged once and not
                // for each instance.
                break;
            }
            entry.idle.emplace_back(made);
        }
    }
    return *pool;
}

bool ObjectPool::IsInitialized() {
    return Current().IsAlive();
}

ObjectPool& ObjectPool::Instance() {
    return Require("Instance");
}

ObjectPool& ObjectPool::Require(const char* operation) {
    ObjectPool* pool = Current().Get();
    if (pool == nullptr) {
        throw InvalidOperationException(std::string("ObjectPool.") + operation +
                                        ": the object pool is not initialised (call ObjectPool::Init first)");
    }
    return *pool;
}

ObjectPool::Entry& ObjectPool::Add(const PoolTemplate& source) {
    if (source.key.empty()) {
        throw ArgumentException("ObjectPool.Init: a template needs a key");
    }
    auto it = entries_.find(source.key);
    if (it == entries_.end()) {
        // Map elements keep their address when others are added, so the Entry references held by
        // Init and Take stay valid even if a builder adds templates.
        it = entries_.emplace(source.key, Entry{source, {}, {}}).first;
    }
    return it->second;
}

GameObject* ObjectPool::Build(Entry& entry) {
    Transform* home = transform();
    // Building under the inactive root keeps the new components from waking. An empty builder
    // falls back to the registry template of the same key.
    GameObject* made = entry.source.builder ? entry.source.builder(home)
                                            : TemplateRegistry::Shared().Instantiate(entry.source.key, home);
    if (made == nullptr) {
        Console::Error("ObjectPool: the template \"" + entry.source.key + "\" made no object");
        return nullptr;
    }
    // The instance's own flag must be off as well; otherwise leaving the inactive root in Take
    // would activate it before it has its position.
    made->SetActive(false);
    if (made->transform()->parent() != home) {
        made->transform()->SetParent(home, false);
    }
    return made;
}

const ObjectPool::Entry* ObjectPool::Find(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

GameObject* ObjectPool::Spawn(const std::string& key, Transform* parent, Vec3 position) {
    return Require("Spawn").Take(key, parent, position);
}

GameObject* ObjectPool::Take(const std::string& key, Transform* parent, Vec3 position) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        // Tested before an entry is added, so an unknown key leaves nothing behind that
        // HasTemplate would report.
        if (!TemplateRegistry::Shared().Has(key)) {
            Console::Error("ObjectPool.Spawn: no template \"" + key +
                           "\" in the pool or the template registry");
            return nullptr;
        }
        it = entries_.emplace(key, Entry{PoolTemplate{key, {}, 0}, {}, {}}).first;
    }
    Entry& entry = it->second;
    // Makes sure the reference taken from the idle list below is to a live object.
    entry.Prune();
    GameObject* object = nullptr;
    if (!entry.idle.empty()) {
        // The instance returned last is reused first.
        object = entry.idle.back().Get();
        entry.idle.pop_back();
    } else {
        object = Build(entry);
        if (object == nullptr) {
            return nullptr;
        }
    }
    Transform* t = object->transform();
    t->SetParent(parent, false);
    if (parent == nullptr) {
        SceneManager& manager = object->manager();
        Scene* target = manager.DefaultSceneForNewObjects();
        // Without this move an object spawned without a parent would stay in the pool's persistent
        // scene and survive scene loads.
        if (target != nullptr && object->scene() != target) {
            manager.MoveGameObjectToScene(object, *target);
        }
    }
    // Set after the parent, so that changing parents cannot shift the world position.
    t->set_position(position);
    // Recorded before activation, so an OnEnable that asks IsSpawned or despawns the object finds
    // it.
    entry.spawned.emplace_back(object);
    object->SetActive(true);
    // Activation runs component code, which may have destroyed the object.
    return object->IsAlive() ? object : nullptr;
}

void ObjectPool::Despawn(GameObject* object) {
    // Handled before Require, so null or dead objects are ignored even when there is no pool.
    if (object == nullptr || !object->IsAlive() || object->IsBeingDestroyed()) {
        return;
    }
    Require("Despawn").Return(object);
}

void ObjectPool::Return(GameObject* object) {
    // An instance does not carry its key, so every entry may have to be searched.
    for (auto& [key, entry] : entries_) {
        auto out = std::find_if(entry.spawned.begin(), entry.spawned.end(),
                                [object](const Ref<GameObject>& r) { return r.Raw() == object; });
        if (out != entry.spawned.end()) {
            // Erased before deactivation, because an OnDisable that spawns could grow the list and
            // invalidate the iterator.
            entry.spawned.erase(out);
            object->SetActive(false);
            // OnDisable may have destroyed the object, in which case it must not become idle.
            if (object->IsAlive() && !object->IsBeingDestroyed()) {
                object->transform()->SetParent(transform(), false);
                entry.idle.emplace_back(object);
            }
            return;
        }
        // Catches a second despawn, which would otherwise list the object twice and hand it to two
        // callers.
        if (std::any_of(entry.idle.begin(), entry.idle.end(),
                        [object](const Ref<GameObject>& r) { return r.Raw() == object; })) {
            Console::Warning("ObjectPool.Despawn: \"" + object->name() + "\" is already back in the pool");
            return;
        }
    }
    Console::Warning("ObjectPool.Despawn: \"" + object->name() +
                     "\" was not spawned from the pool; it is destroyed instead");
    Destroy(object);
}

bool ObjectPool::HasTemplate(const std::string& key) {
    return Require("HasTemplate").Find(key) != nullptr;
}

int ObjectPool::CountInactive(const std::string& key) {
    ObjectPool& pool = Require("CountInactive");
    // Looks the entry up itself because Find returns a const one, which cannot be pruned.
    auto it = pool.entries_.find(key);
    if (it == pool.entries_.end()) {
        return 0;
    }
    it->second.Prune();
    return static_cast<int>(it->second.idle.size());
}

int ObjectPool::CountSpawned(const std::string& key) {
    ObjectPool& pool = Require("CountSpawned");
    auto it = pool.entries_.find(key);
    if (it == pool.entries_.end()) {
        return 0;
    }
    it->second.Prune();
    return static_cast<int>(it->second.spawned.size());
}

bool ObjectPool::IsSpawned(const GameObject* object) {
    ObjectPool& pool = Require("IsSpawned");
    for (auto& [key, entry] : pool.entries_) {
        for (const auto& r : entry.spawned) {
            // This search does not prune, so a matching reference may belong to an object that is
            // already gone.
            if (r.Raw() == object && r.IsAlive()) {
                return true;
            }
        }
    }
    return false;
}

Transform* ObjectPool::root() {
    return Require("root").transform();
}

}  // namespace Tovu::Engine
