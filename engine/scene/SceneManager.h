#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"

namespace Tovu::Engine {

enum class LoadSceneMode { Single, Additive };

// The scenes of a running engine and the lifecycle of everything in them. One per Engine, which drives its
// frame steps; while it lives it is the process's current manager (Instance), which the static calls of the
// scene layer (GameObject::Create, Find, Destroy, RoutineRunner) go through.
//
// Loads and unloads are requests: they take effect at the next frame's scene step, in request order. A load
// whose activation is held back also holds back every request made after it, so they still apply in order.
// A single-mode load unloads every scene except the persistent one (objects kept with DontDestroyOnLoad).
class SceneManager {
public:
    explicit SceneManager(RoutineScheduler& routines);
    // Destroys every object (OnDisable, OnDestroy) without raising scene events.
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The current manager; InvalidOperationException when no engine runs.
    static SceneManager& Instance();
    static SceneManager* Current();

    SceneRegistry& registry() { return registry_; }
    RoutineScheduler& routines() { return *routines_; }

    // ---- Loading. Unknown names and build indices throw ArgumentException at the request.
    void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads the first loaded scene of that name at the next scene step. ArgumentException when no such
    // scene is loaded or requested.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // Asks for every asset nothing uses to be freed; completes at the next scene step. Data assets live for
    // the whole process, so this only counts requests (unusedAssetsUnloadRequests) for now.
    std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    int unusedAssetsUnloadRequests() const { return unusedAssetsRequests_; }

    // An empty scene, loaded at once (additively); it becomes active when no scene is.
    Scene& CreateScene(std::string name);

    Scene* GetActiveScene() const { return active_; }
    void SetActiveScene(Scene& scene);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneAt(int index) const;
    // Loaded scenes, not counting the persistent one.
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& persistentScene() { return *persistent_; }
    // Moves a root object (and its hierarchy) into another loaded scene.
    void MoveGameObjectToScene(GameObject* object, Scene& scene);

    // Raised after a scene's objects woke and enabled (before their Start).
    Event<Scene&, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }
    // Raised after a scene's objects were destroyed and the scene removed.
    Event<Scene&>& sceneUnloaded() { return sceneUnloaded_; }

    // ---- Lifetime.
    // Destroys at the end of this frame (or the first end of frame `delaySeconds` of game time from now).
    // Until then the object stays alive and usable.
    void Destroy(GameObject* object, float delaySeconds = 0);
    void Destroy(Component* component, float delaySeconds = 0);
    // Destroys now: OnDisable and OnDestroy of the behaviours in the hierarchy, then the object is removed
    // and every Ref to it turns null. Its memory is freed once the current frame step is over, so a callback
    // that destroyed its own object may still return safely. Destroying a transform throws
    // InvalidOperationException.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Keeps the object's root hierarchy across single loads: a child is first made a root (keeping its world
    // position), then moved into the persistent scene.
    void DontDestroyOnLoad(GameObject* object);

    // ---- Finding. Every loaded scene in load order, then the persistent scene; depth first, sibling order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    // Visits objects (active in the hierarchy only, unless asked); `visit` returns false to stop. `visit`
    // must not change the hierarchy.
    void ForEachGameObject(const std::function<bool(GameObject&)>& visit, bool includeInactive) const;

    // ---- Builds. While a BuildScope is open, new behaviours do not wake or enable; when the outermost scope
    // closes, everything made meanwhile wakes and enables in creation order. Scene builders run inside one;
    // template instantiation opens one so that Awake sees the fields the template sets.
    class BuildScope {
    public:
        explicit BuildScope(SceneManager& manager);
        BuildScope();  // on the current manager
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

    private:
        SceneManager* manager_;
    };
    bool IsBuilding() const { return buildDepth_ > 0; }
    // Where a parentless GameObject::Create puts its object: the scene being built, else the active scene.
    Scene* DefaultSceneForNewObjects() const;

    // ---- Frame steps, driven by the Engine in frame order.
    void ProcessSceneRequests();
    void RunStart();
    void RunUpdate();
    void ProcessDestroys();
    // Frees objects destroyed earlier; called when no callback can be holding them.
    void CollectDestroyed();
    void DeliverApplicationPause(bool paused);
    void DeliverApplicationQuit();
    // Unloads every scene, the persistent one too, with the usual callbacks (engine shutdown).
    void UnloadAll();

    // Behaviours currently enabled and active (those that get Update).
    std::size_t enabledBehaviourCount() const { return updateList_.size() - updateHoles_; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Behaviour;

    struct Request {
        enum class Kind { Load, Unload } kind = Kind::Load;
        std::uint64_t sequence = 0;
        SceneRegistry::Entry entry;  // the scene to load
        std::string name;            // the scene to unload
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> operation;
        bool prepared = false;
    };
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double dueTime = 0;
    };

    std::shared_ptr<AsyncOperation> QueueLoad(const SceneRegistry::Entry& entry, LoadSceneMode mode);
    void ActivateLoad(Request& request);
    void UnloadNow(Scene& scene);

    // Brings one behaviour's callbacks in line with its state (woken, enabled and active) after a change.
    void Refresh(Behaviour& behaviour);
    void RefreshObject(GameObject& object, bool withChildren);
    void Disable(Behaviour& behaviour);
    void OnComponentAdded(Component& component);
    void OnHierarchyChanged(GameObject& object);
    void EndBuild();
    Scene& AddScene(std::string name, int buildIndex);

    void AddToUpdateList(Behaviour& behaviour);
    void RemoveFromUpdateList(Behaviour& behaviour);
    void CompactUpdateList();

    void DestroyObjectNow(GameObject& object);
    RoutineHandle StartRoutineFor(Behaviour& behaviour, Routine routine);

    template <class F>
    void Call(Behaviour& behaviour, const char* callback, F&& f);

    static void CollectHierarchy(GameObject& root, std::vector<GameObject*>& out);

    RoutineScheduler* routines_;
    SceneRegistry registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Scene*> buildTargets_;

    std::deque<Request> requests_;
    std::uint64_t nextSequence_ = 1;
    int unusedAssetsRequests_ = 0;

    std::vector<Behaviour*> updateList_;
    std::size_t updateHoles_ = 0;
    bool iteratingUpdate_ = false;
    std::vector<Ref<Behaviour>> pendingStart_;

    int buildDepth_ = 0;
    struct Deferred {
        Ref<GameObject> object;
        bool withChildren = false;
    };
    std::vector<Deferred> deferred_;

    std::vector<DelayedDestroy> destroyQueue_;
    std::vector<std::shared_ptr<AsyncOperation>> unusedAssetsOperations_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<std::unique_ptr<Scene>> deadScenes_;

    Event<Scene&, LoadSceneMode> sceneLoaded_{RaisePolicy::Guarded, "SceneManager.sceneLoaded"};
    Event<Scene&> sceneUnloaded_{RaisePolicy::Guarded, "SceneManager.sceneUnloaded"};

    SceneManager* previous_ = nullptr;
};

template <class T>
T* SceneManager::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachGameObject(
        [&](GameObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> SceneManager::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachGameObject(
        [&](GameObject& o) {
            for (T* t : o.GetComponents<T>()) {
                out.push_back(t);
            }
            return true;
        },
        includeInactive);
    return out;
}

}  // namespace Tovu::Engine
