#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/data/TemplateRegistry.h"
#include "engine/scene/Component.h"

namespace Tovu::Engine {

class GameObject;
class Transform;

// A template the pool makes instances of.
struct PoolTemplate {
    std::string key;                    // the name Spawn is called with
    TemplateRegistry::Builder builder;  // empty: the TemplateRegistry template at `key`
    int initialCount = 0;               // instances made up front by Init
};

// Reuses object instances of templates instead of building and destroying them: Spawn hands out an idle
// instance (or builds one), Despawn takes it back. Idle instances are inactive and sit under the pool's root
// object, which lives in the persistent scene and so is kept across scene loads; an instance that is
// destroyed while out (with its parent, say) is simply forgotten. One pool per engine; it is the component on
// that root, reached through the static calls. Main thread only.
//
// Spawning or despawning before Init is a programming error and throws InvalidOperationException. Spawning a
// key that is neither a template of the pool nor in the TemplateRegistry logs an error and returns null, as
// does a builder that returns null; a builder's failure propagates.
class ObjectPool : public Component {
public:
    static constexpr const char* kRootName = "ObjectPool";

    // Makes the pool on first use (InvalidOperationException when no engine runs) and adds the templates,
    // building initialCount idle instances of each. Calling it again adds templates; a key it already has
    // keeps its builder and gets more idle instances when initialCount asks for more than it has.
    // ArgumentException for an empty key.
    static ObjectPool& Init(const std::vector<PoolTemplate>& templates = {});
    static bool IsInitialized();
    static ObjectPool& Instance();

    // An active instance of the template under `parent` (null: a root of the scene new objects go to) at the
    // world `position`. Its hierarchy is activated last, so OnEnable sees it in place. A key the pool does
    // not know but the TemplateRegistry has becomes a template of the pool.
    static GameObject* Spawn(const std::string& key, Transform* parent = nullptr, Vec3 position = {});
    // Deactivates the instance and moves it back under the pool's root for reuse. An object the pool did
    // not hand out is destroyed instead (with a warning); one already back in the pool only draws a warning.
    // Null and destroyed objects are ignored.
    static void Despawn(GameObject* object);

    static bool HasTemplate(const std::string& key);
    // Idle instances waiting in the pool, and live instances handed out and not yet returned.
    static int CountInactive(const std::string& key);
    static int CountSpawned(const std::string& key);
    static bool IsSpawned(const GameObject* object);
    static Transform* root();

private:
    struct Entry {
        PoolTemplate source;
        std::vector<Ref<GameObject>> idle;
        std::vector<Ref<GameObject>> spawned;
        void Prune();
    };

    static ObjectPool& Require(const char* operation);
    Entry& Add(const PoolTemplate& source);
    GameObject* Build(Entry& entry);
    GameObject* Take(const std::string& key, Transform* parent, Vec3 position);
    void Return(GameObject* object);
    const Entry* Find(const std::string& key) const;

    std::map<std::string, Entry> entries_;
};

}  // namespace Tovu::Engine
