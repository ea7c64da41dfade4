/*
 * Owns the loaded scenes and drives the life of their behaviours: waking, enabling, starting,
 * updating, disabling and destroying. Changes in activity or hierarchy lead to Refresh, which
 * brings one behaviour in line with its current flags and queues it for RunStart and RunUpdate.
 * Destruction has two stages: objects are marked dead and parked, and CollectDestroyed frees them
 * later, so it must run when no callback of theirs is on the stack. Scene loads and unloads wait
 * in one ordered queue until ProcessSceneRequests. Callbacks may change nearly everything here, so
 * loops that run them work on copied lists of weak references.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/base/Exception.h"
#include "engine/scene/CallbackGuard.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace {
SceneManager* g_current = nullptr;

// Bounds on the passes that callbacks can cause (a Start that creates a behaviour, an OnDisable that
// enables again, an OnDestroy that destroys more). Far above anything sound code needs.
constexpr int kMaxRefreshSteps = 16;
constexpr int kMaxStartPasses = 16;
constexpr int kMaxDestroyPasses = 16;
constexpr int kMaxUnloadPasses = 16;

// Names a scene in error messages: "Menu" becomes 'Menu' in quotes, while an empty name with index
// 3 becomes #3.
std::string SceneName(const std::string& name, int buildIndex) {
    return name.empty() ? "#" + std::to_string(buildIndex) : "'" + name + "'";
}
}  // namespace

// ---------------------------------------------------------------------------------------------------------
// Construction

SceneManager::SceneManager(RoutineScheduler& routines) : routines_(&routines) {
    persistent_.reset(new Scene(*this, "DontDestroyOnLoad", -1, true));
    // Remembers the manager that was current, so that nested managers restore each other when
    // destroyed in reverse order.
    previous_ = g_current;
    g_current = this;
}

SceneManager::~SceneManager() {
    // Shutting down is not a scene change: objects still get OnDisable and OnDestroy (so they can let go of
    // what they subscribed to), but scene events are not raised any more.
    sceneLoaded_.Clear();
    sceneUnloaded_.Clear();
    // The order matters: unloading runs the last callbacks while this manager is still the current
    // one, collecting frees what they left behind, and only then do the persistent scene and the
    // global pointer go.
    UnloadAll();
    CollectDestroyed();
    persistent_.reset();
    if (g_current == this) {
        g_current = previous_;
    }
}

SceneManager& SceneManager::Instance() {
    if (!g_current) {
        throw InvalidOperationException("no engine is running");
    }
    return *g_current;
}

SceneManager* SceneManager::Current() {
    return g_current;
}

template <class F>
void SceneManager::Call(Behaviour& behaviour, const char* callback, F&& f) {
    InvokeGuarded(behaviour, callback, std::forward<F>(f));
}

// ---------------------------------------------------------------------------------------------------------
// Lifecycle

void SceneManager::Refresh(Behaviour& b) {
    // Each step is one callback, so a behaviour that flips itself on and off is cut off after 16
    // callbacks instead of looping forever.
    for (int step = 0; step < kMaxRefreshSteps; ++step) {
        if (!b.IsAlive() || b.destroying_) {
            return;
        }
        GameObject* go = b.gameObject();
        const bool active = !go->destroying_ && go->activeInHierarchy();
        if (active && !b.awoken_) {
            if (buildDepth_ > 0) {
                return;  // wakes when the build ends
            }
            // Flags are set before their callback runs. If Awake causes a nested Refresh of the
            // same behaviour, that call finds it awake and does not wake it twice.
            b.awoken_ = true;
            Call(b, "Awake", [&] { b.Awake(); });
            continue;
        }
        const bool want = active && b.enabled_ && b.awoken_;
        if (want && !b.enableCalled_) {
            if (buildDepth_ > 0) {
                return;
            }
            b.enableCalled_ = true;
            AddToUpdateList(b);
            // Queued again on each enable until Start has run. Enabling, disabling and enabling
            // before the first start leaves two entries, and RunStart skips the second through
            // started_.
            if (!b.started_) {
                pendingStart_.emplace_back(&b);
            }
            Call(b, "OnEnable", [&] { b.OnEnable(); });
            continue;
        }
        // Unlike waking and enabling, this branch has no build check, so disabling takes effect at
        // once even inside a build scope.
        if (!want && b.enableCalled_) {
            Disable(b);
            continue;
        }
        return;
    }
    Console::Error("Behaviour '" + b.name() + "' keeps switching itself on and off; left as it is");
}

// Clears the flag and the update slot before calling OnDisable, so that a callback which enables
// the behaviour again finds a consistent state and can get a new slot. Routines are stopped first
// and do not outlive the enabled period.
void SceneManager::Disable(Behaviour& b) {
    b.enableCalled_ = false;
    RemoveFromUpdateList(b);
    routines_->StopAll(static_cast<const void*>(&b));
    Call(b, "OnDisable", [&] { b.OnDisable(); });
}

void SceneManager::RefreshObject(GameObject& object, bool withChildren) {
    if (buildDepth_ > 0) {
        // Records the object for EndBuild and still goes on: during a build the Refresh below
        // holds back waking and enabling but lets disabling through.
        deferred_.push_back(Deferred{Ref<GameObject>(&object), withChildren});
    }
    std::vector<GameObject*> objects;
    if (withChildren) {
        CollectHierarchy(object, objects);
    } else {
        objects.push_back(&object);
    }
    // Collected in full before the first callback, because callbacks can add or remove components
    // and children. Weak references let entries that die on the way be skipped.
    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* o : objects) {
        for (const auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                behaviours.emplace_back(b);
            }
        }
    }
    for (const auto& r : behaviours) {
        if (Behaviour* b = r.Get()) {
            Refresh(*b);
        }
    }
}

void SceneManager::OnComponentAdded(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        if (buildDepth_ > 0) {
            deferred_.push_back(Deferred{Ref<GameObject>(b->gameObject()), false});
        }
        Refresh(*b);
    }
}

void SceneManager::OnHierarchyChanged(GameObject& object) {
    RefreshObject(object, true);
}

// While at least one scope is open, behaviours do not wake. Scopes nest through a counter, and
// only the end of the outermost one wakes what was built, so Awake can see a finished hierarchy.
SceneManager::BuildScope::BuildScope(SceneManager& manager) : manager_(&manager) {
    ++manager_->buildDepth_;
}

SceneManager::BuildScope::BuildScope() : BuildScope(SceneManager::Instance()) {}

SceneManager::BuildScope::~BuildScope() {
    if (--manager_->buildDepth_ == 0) {
        manager_->EndBuild();
    }
}

void SceneManager::EndBuild() {
    // The list is moved out first, since the callbacks run below may open a build scope of their
    // own and fill deferred_ again.
    std::vector<Deferred> list = std::move(deferred_);
    deferred_.clear();
    for (const auto& d : list) {
        if (GameObject* o = d.object.Get()) {
            RefreshObject(*o, d.withChildren);
        }
    }
}

Scene* SceneManager::DefaultSceneForNewObjects() const {
    // The innermost scene under construction wins over the active one, so the objects of an
    // additively loaded scene land in that scene. The result is null when neither is loaded.
    if (!buildTargets_.empty() && buildTargets_.back()->isLoaded()) {
        return buildTargets_.back();
    }
    return active_ && active_->isLoaded() ? active_ : nullptr;
}

RoutineHandle SceneManager::StartRoutineFor(Behaviour& b, Routine routine) {
    GameObject* go = b.gameObject();
    // Only the object's activity counts here, not the enabled flag: a disabled behaviour on an
    // active object may still start a routine.
    if (b.destroying_ || go->destroying_ || !go->activeInHierarchy()) {
        throw InvalidOperationException("routine couldn't be started because the game object '" + go->name() +
                                        "' is inactive or being destroyed");
    }
    return routines_->Start(std::move(routine), static_cast<const void*>(&b));
}

// ---------------------------------------------------------------------------------------------------------
// Update list

void SceneManager::AddToUpdateList(Behaviour& b) {
    if (b.updateSlot_ >= 0) {
        return;
    }
    // The slot is the behaviour's index in the list, which makes removal possible without a
    // search. It is -1 while the behaviour is not listed.
    b.updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(&b);
}

void SceneManager::RemoveFromUpdateList(Behaviour& b) {
    if (b.updateSlot_ < 0) {
        return;
    }
    // Leaves a hole instead of erasing, so the indices of the others and a running update loop
    // stay valid.
    updateList_[static_cast<std::size_t>(b.updateSlot_)] = nullptr;
    b.updateSlot_ = -1;
    ++updateHoles_;
    // Compacts only when over 32 holes make up more than half of the list. With 40 holes, 70 slots
    // are compacted (80 > 70) but 80 slots are not.
    if (!iteratingUpdate_ && updateHoles_ > 32 && updateHoles_ * 2 > updateList_.size()) {
        CompactUpdateList();
    }
}

// Closes the holes in place, keeping the update order and rewriting each moved behaviour's slot.
// It must not run during RunUpdate, whose index would then point at the wrong entries.
void SceneManager::CompactUpdateList() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < updateList_.size(); ++i) {
        if (Behaviour* b = updateList_[i]) {
            b->updateSlot_ = static_cast<int>(out);
            updateList_[out++] = b;
        }
    }
    updateList_.resize(out);
    updateHoles_ = 0;
}

// ---------------------------------------------------------------------------------------------------------
// Frame steps

void SceneManager::RunStart() {
    // Behaviours enabled by a Start are started in a further pass of the same call. After 16
    // passes the remainder stays queued for the next call.
    for (int pass = 0; pass < kMaxStartPasses && !pendingStart_.empty(); ++pass) {
        std::vector<Ref<Behaviour>> list = std::move(pendingStart_);
        pendingStart_.clear();
        for (const auto& r : list) {
            Behaviour* b = r.Get();
            if (!b || b->started_ || !b->enableCalled_) {
                continue;  // gone, or disabled before its start: it starts when enabled again
            }
            // Set before the call, so Start runs at most once even if it disables and enables its
            // own behaviour.
            b->started_ = true;
            Call(*b, "Start", [&] { b->Start(); });
            if (b->IsAlive() && !b->destroying_) {
                Call(*b, "OnApplicationPause", [&] { b->OnApplicationPause(false); });
            }
        }
    }
}

void SceneManager::RunUpdate() {
    iteratingUpdate_ = true;
    // The count is fixed up front: behaviours enabled during this loop are appended behind it and
    // wait for the next call. Access is by index because such an append may reallocate the list.
    const std::size_t count = updateList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = updateList_[i];
        // Skips holes left by removals, including those made earlier in this loop, and behaviours
        // whose Start has not run yet.
        if (!b || !b->started_) {
            continue;
        }
        Call(*b, "Update", [&] { b->Update(); });
    }
    iteratingUpdate_ = false;
    if (updateHoles_ > 0) {
        CompactUpdateList();
    }
}

void SceneManager::DeliverApplicationPause(bool paused) {
    // A copy is needed because a callback can enable or disable others and so change the update
    // list. The check of enableCalled_ below drops those that were disabled in the meantime.
    std::vector<Ref<Behaviour>> list;
    for (Behaviour* b : updateList_) {
        if (b && b->started_) {
            list.emplace_back(b);
        }
    }
    for (const auto& r : list) {
        if (Behaviour* b = r.Get(); b && b->enableCalled_) {
            Call(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
        }
    }
}

void SceneManager::DeliverApplicationQuit() {
    std::vector<Ref<Behaviour>> list;
    for (Behaviour* b : updateList_) {
        // Unlike the pause notice, quitting is also delivered to enabled behaviours that have not
        // started.
        if (b) {
            list.emplace_back(b);
        }
    }
    for (const auto& r : list) {
        if (Behaviour* b = r.Get(); b && b->enableCalled_) {
            Call(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
        }
    }
}

// ---------------------------------------------------------------------------------------------------------
// Destruction

void SceneManager::CollectHierarchy(GameObject& root, std::vector<GameObject*>& out) {
    // Parents come before their children, and siblings keep their order. The callers' callback
    // order follows from this.
    out.push_back(&root);
    for (const auto& child : root.transform_->children_) {
        CollectHierarchy(*child, out);
    }
}

void SceneManager::Destroy(GameObject* object, float delaySeconds) {
    if (!object || !object->IsAlive() || object->destroying_) {
        return;
    }
    if (delaySeconds <= 0) {
        // Repeated requests without delay are queued once. Delayed ones do not set the mark, so an
        // object due in 5 seconds can still be destroyed earlier, and the late entry then finds a
        // dead reference.
        if (object->pendingDestroy_) {
            return;
        }
        object->pendingDestroy_ = true;
    }
    // Negative delays count as zero. At time 10, a delay of 2.5 gives a due time of 12.5.
    destroyQueue_.push_back(
        DelayedDestroy{Ref<GameObject>(object), {}, Time::time() + std::max(0.f, delaySeconds)});
}

void SceneManager::Destroy(Component* component, float delaySeconds) {
    if (!component || !component->IsAlive() || component->destroying_) {
        return;
    }
    // The transform lives as long as its object, since the hierarchy hangs on it.
    if (component == component->gameObject()->transform()) {
        throw InvalidOperationException("cannot destroy the transform of '" +
                                        component->gameObject()->name() + "'; destroy the object instead");
    }
    if (delaySeconds <= 0) {
        if (component->pendingDestroy_) {
            return;
        }
        component->pendingDestroy_ = true;
    }
    destroyQueue_.push_back(
        DelayedDestroy{{}, Ref<Component>(component), Time::time() + std::max(0.f, delaySeconds)});
}

void SceneManager::DestroyImmediate(GameObject* object) {
    if (!object || !object->IsAlive() || object->destroying_) {
        return;
    }
    DestroyObjectNow(*object);
}

// Runs the whole destruction of a hierarchy except freeing memory: mark, disable, send OnDestroy,
// detach, kill and park. All OnDisable calls come before the first OnDestroy, so no OnDestroy runs
// while a sibling or child in the hierarchy still waits for its OnDisable.
void SceneManager::DestroyObjectNow(GameObject& root) {
    std::vector<GameObject*> all;
    CollectHierarchy(root, all);
    for (GameObject* o : all) {
        o->destroying_ = true;
    }
    // Everything that runs from here on sees the whole hierarchy as going. Objects stay in memory until
    // CollectDestroyed, so a callback below that destroys more (even an ancestor) stays safe.
    std::vector<Ref<Behaviour>> behaviours;
    for (GameObject* o : all) {
        for (const auto& c : o->components_) {
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                behaviours.emplace_back(b);
            }
        }
    }
    for (const auto& r : behaviours) {
        if (Behaviour* b = r.Get(); b && b->enableCalled_) {
            Disable(*b);
        }
    }
    for (const auto& r : behaviours) {
        Behaviour* b = r.Get();
        if (!b) {
            continue;
        }
        // Disable has already stopped the routines of enabled behaviours. This also catches those
        // started while the behaviour was disabled on an active object.
        routines_->StopAll(static_cast<const void*>(b));
        // Behaviours that never woke get no OnDestroy, and the flag keeps the callback from
        // running a second time.
        if (b->awoken_ && !b->destroyCalled_) {
            b->destroyCalled_ = true;
            Call(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
    }
    if (!root.IsAlive()) {
        return;  // destroyed meanwhile by a callback, through an ancestor
    }
    std::unique_ptr<GameObject> owned = root.transform_->DetachFromOwner();
    // Callbacks may have added objects below; they go too (they never woke).
    all.clear();
    CollectHierarchy(root, all);
    for (GameObject* o : all) {
        for (const auto& c : o->components_) {
            c->destroying_ = true;
            c->Kill();
        }
        o->Kill();
    }
    if (owned) {
        // Ownership moves here instead of ending, because a caller further up the stack may be
        // running inside one of these objects.
        deadObjects_.push_back(std::move(owned));
    }
}

void SceneManager::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive() || component->destroying_) {
        return;
    }
    GameObject* go = component->gameObject();
    if (component == go->transform()) {
        throw InvalidOperationException("cannot destroy the transform of '" + go->name() +
                                        "'; destroy the object instead");
    }
    component->destroying_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(component)) {
        if (b->enableCalled_) {
            Disable(*b);
        }
        routines_->StopAll(static_cast<const void*>(b));
        if (b->awoken_ && !b->destroyCalled_) {
            b->destroyCalled_ = true;
            Call(*b, "OnDestroy", [&] { b->OnDestroy(); });
        }
    }
    // A callback may have destroyed the whole object, which has then killed this component
    // already.
    if (!component->IsAlive()) {
        return;
    }
    // Searched only now, since the callbacks may have changed the component list and made an
    // earlier iterator invalid.
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == component) {
            std::unique_ptr<Component> owned = std::move(*it);
            list.erase(it);
            owned->Kill();
            deadComponents_.push_back(std::move(owned));
            return;
        }
    }
}

void SceneManager::ProcessDestroys() {
    // Further passes handle what an OnDestroy queued without delay, within the same call. What is
    // left after 16 passes waits for the next one.
    for (int pass = 0; pass < kMaxDestroyPasses && !destroyQueue_.empty(); ++pass) {
        const double now = Time::time();
        std::vector<DelayedDestroy> queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        bool ranAny = false;
        for (auto& d : queue) {
            // Entries not yet due go back into the queue: one due at 12.5 is kept at time 12 and
            // runs at 12.5 or later. Entries whose target died in the meantime match neither
            // branch below and drop out.
            if (d.dueTime > now) {
                destroyQueue_.push_back(std::move(d));
                continue;
            }
            if (GameObject* o = d.object.Get()) {
                ranAny = true;
                DestroyImmediate(o);
            } else if (Component* c = d.component.Get()) {
                ranAny = true;
                DestroyImmediate(c);
            }
        }
        // Only entries for later were found, so another pass would just move them round again.
        if (!ranAny) {
            break;
        }
    }
}

void SceneManager::CollectDestroyed() {
    // Destructors of components could in principle destroy more; move the lists out first.
    while (!deadObjects_.empty() || !deadComponents_.empty() || !deadScenes_.empty()) {
        auto objects = std::move(deadObjects_);
        auto components = std::move(deadComponents_);
        auto scenes = std::move(deadScenes_);
        deadObjects_.clear();
        deadComponents_.clear();
        deadScenes_.clear();
        objects.clear();
        components.clear();
        scenes.clear();
    }
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (!object || !object->IsAlive() || object->destroying_) {
        return;
    }
    // Only roots can change scene, so a child is taken from its parent first. The rest of its old
    // hierarchy stays where it was.
    if (object->transform()->parent()) {
        object->transform()->SetParent(nullptr, true);
    }
    if (object->scene_ != persistent_.get()) {
        MoveGameObjectToScene(object, *persistent_);
    }
}

// ---------------------------------------------------------------------------------------------------------
// Scenes

Scene& SceneManager::AddScene(std::string name, int buildIndex) {
    scenes_.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name), buildIndex, false)));
    return *scenes_.back();
}

Scene& SceneManager::CreateScene(std::string name) {
    if (GetSceneByName(name)) {
        throw ArgumentException("a scene named '" + name + "' is already loaded");
    }
    Scene& scene = AddScene(std::move(name), -1);
    // The first scene becomes active by itself, but later ones do not take over.
    if (!active_) {
        active_ = &scene;
    }
    return scene;
}

void SceneManager::SetActiveScene(Scene& scene) {
    if (scene.IsPersistent() || !scene.isLoaded()) {
        throw ArgumentException("scene '" + scene.name() + "' cannot be the active scene");
    }
    active_ = &scene;
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) {
            return s.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : scenes_) {
        // Scenes made by CreateScene carry the index -1, so without the lower bound a search for
        // -1 would find one of them.
        if (buildIndex >= 0 && s->buildIndex() == buildIndex) {
            return s.get();
        }
    }
    return nullptr;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) {
        throw ArgumentOutOfRangeException("scene index " + std::to_string(index) + " is out of range");
    }
    return scenes_[static_cast<std::size_t>(index)].get();
}

void SceneManager::MoveGameObjectToScene(GameObject* object, Scene& scene) {
    if (!object || !object->IsAlive()) {
        throw ArgumentNullException("no object to move");
    }
    if (object->transform()->parent()) {
        throw ArgumentException("only root objects move between scenes ('" + object->name() +
                                "' has a parent)");
    }
    if (!scene.isLoaded()) {
        throw ArgumentException("scene '" + scene.name() + "' is not loaded");
    }
    if (object->scene_ == &scene) {
        return;
    }
    // The object keeps its address while ownership passes from the old scene's list to the new
    // one. The scene pointers of the whole hierarchy are updated afterwards to match.
    std::unique_ptr<GameObject> owned = object->transform_->DetachFromOwner();
    scene.roots_.push_back(std::move(owned));
    object->SetSceneRecursive(&scene);
}

// ---------------------------------------------------------------------------------------------------------
// Requests

std::shared_ptr<AsyncOperation> SceneManager::QueueLoad(const SceneRegistry::Entry& entry,
                                                        LoadSceneMode mode) {
    Request r;
    r.kind = Request::Kind::Load;
    // Sequence numbers grow with each request, which lets ProcessSceneRequests tell older requests
    // from those made while it runs.
    r.sequence = nextSequence_++;
    r.entry = entry;
    r.mode = mode;
    r.operation = std::make_shared<AsyncOperation>();
    requests_.push_back(r);
    return r.operation;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    (void)LoadSceneAsync(name, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    (void)LoadSceneAsync(buildIndex, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    const SceneRegistry::Entry* entry = registry_.Find(name);
    if (!entry) {
        throw ArgumentException("scene " + SceneName(name, -1) + " is not registered");
    }
    return QueueLoad(*entry, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    const SceneRegistry::Entry* entry = registry_.Find(buildIndex);
    if (!entry) {
        throw ArgumentException("no scene has build index " + std::to_string(buildIndex));
    }
    return QueueLoad(*entry, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    bool known = GetSceneByName(name) != nullptr;
    // A scene whose load is still queued also counts, so a load can be followed at once by its
    // unload. The queue order makes sure that the load comes first.
    for (const auto& r : requests_) {
        known = known || (r.kind == Request::Kind::Load && r.entry.name == name);
    }
    if (!known) {
        throw ArgumentException("scene '" + name + "' is not loaded");
    }
    Request r;
    r.kind = Request::Kind::Unload;
    r.sequence = nextSequence_++;
    r.name = name;
    r.operation = std::make_shared<AsyncOperation>();
    requests_.push_back(r);
    return r.operation;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadUnusedAssets() {
    ++unusedAssetsRequests_;
    auto op = std::make_shared<AsyncOperation>();
    unusedAssetsOperations_.push_back(op);
    return op;
}

void SceneManager::ProcessSceneRequests() {
    // Only what was asked before this step: a request made by a scene that loads now waits for the next
    // frame.
    const std::uint64_t limit = nextSequence_;
    // Taken out before loading starts, so requests made by scene callbacks wait for the next call.
    // These operations complete even when a held load stops the loop below.
    std::vector<std::shared_ptr<AsyncOperation>> unused = std::move(unusedAssetsOperations_);
    unusedAssetsOperations_.clear();

    while (!requests_.empty() && requests_.front().sequence < limit) {
        Request& front = requests_.front();
        if (front.kind == Request::Kind::Load) {
            // Progress goes to 0.9 once and stays there while activation is held back, and the
            // last tenth follows when the scene is built.
            if (!front.prepared) {
                front.prepared = true;
                front.operation->SetProgress(0.9f);
            }
            if (!front.operation->allowSceneActivation()) {
                break;  // held back: later requests wait behind it, so order is kept
            }
            // Moved out and removed before it is activated, because the callbacks of the load may
            // add requests to this queue.
            Request taken = std::move(front);
            requests_.pop_front();
            ActivateLoad(taken);
        } else {
            Request taken = std::move(front);
            requests_.pop_front();
            // Looked up again by name, as the scene may have gone since the request was made.
            Scene* scene = GetSceneByName(taken.name);
            if (scene) {
                UnloadNow(*scene);
                taken.operation->Complete();
            } else {
                Console::Error("cannot unload scene '" + taken.name + "': it is not loaded");
                taken.operation->Complete("scene '" + taken.name + "' is not loaded");
            }
        }
    }
    for (auto& op : unused) {
        op->Complete();
    }
}

void SceneManager::ActivateLoad(Request& r) {
    if (r.mode == LoadSceneMode::Single) {
        // Weak references are needed because unloading removes scenes from the list, and callbacks
        // may change it further.
        std::vector<Ref<Scene>> old;
        for (const auto& s : scenes_) {
            old.emplace_back(s.get());
        }
        for (const auto& s : old) {
            if (Scene* scene = s.Get(); scene && scene->isLoaded()) {
                UnloadNow(*scene);
            }
        }
    }
    Scene& scene = AddScene(r.entry.name, r.entry.buildIndex);
    // An additive load leaves the active scene alone unless there is none.
    if (r.mode == LoadSceneMode::Single || !active_) {
        active_ = &scene;
    }
    buildTargets_.push_back(&scene);
    {
        // Ends before the target is popped, so objects that Awake and OnEnable create without a
        // parent also go to this scene. Start has not run when sceneLoaded_ is raised below.
        BuildScope scope(*this);
        std::string where = "SceneBuilder." + r.entry.name;
        InvokeGuarded(where.c_str(), [&] { r.entry.builder(scene); });
    }
    buildTargets_.pop_back();
    r.operation->SetProgress(1);
    sceneLoaded_.Raise(scene, r.mode);
    r.operation->Complete();
}

void SceneManager::UnloadNow(Scene& scene) {
    if (!scene.isLoaded()) {
        return;
    }
    // From here on nothing new can be made in it; parentless objects go to another scene.
    scene.loaded_ = false;
    // The first other loaded scene takes over before the first object is destroyed, so callbacks
    // that create objects already get the new target. With no other scene the pointer stays null.
    if (active_ == &scene) {
        active_ = nullptr;
        for (const auto& s : scenes_) {
            if (s.get() != &scene && s->isLoaded()) {
                active_ = s.get();
                break;
            }
        }
    }
    // Callbacks can leave new roots behind, so the list is read again until it is empty or 16
    // passes are done.
    for (int pass = 0; pass < kMaxUnloadPasses && !scene.roots_.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots;
        for (const auto& r : scene.roots_) {
            roots.emplace_back(r.get());
        }
        for (const auto& r : roots) {
            if (GameObject* o = r.Get()) {
                DestroyImmediate(o);
            }
        }
    }
    if (scene.IsPersistent()) {
        scene.loaded_ = true;  // the persistent scene stays usable
        return;
    }
    std::unique_ptr<Scene> owned;
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() == &scene) {
            owned = std::move(*it);
            scenes_.erase(it);
            break;
        }
    }
    // Raised when the scene is out of the list but not yet dead, so handlers can still read its
    // name and can no longer find it by lookup.
    sceneUnloaded_.Raise(scene);
    scene.Kill();
    if (owned) {
        deadScenes_.push_back(std::move(owned));
    }
}

void SceneManager::UnloadAll() {
    requests_.clear();
    // Destruction callbacks may create further scenes, which later passes unload. The persistent
    // scene comes last, so its objects outlive those of the ordinary scenes.
    for (int pass = 0; pass < kMaxUnloadPasses && !scenes_.empty(); ++pass) {
        std::vector<Ref<Scene>> list;
        for (const auto& s : scenes_) {
            list.emplace_back(s.get());
        }
        for (const auto& s : list) {
            if (Scene* scene = s.Get()) {
                UnloadNow(*scene);
            }
        }
    }
    UnloadNow(*persistent_);
    pendingStart_.clear();
}

void SceneManager::ForEachGameObject(const std::function<bool(GameObject&)>& visit,
                                     bool includeInactive) const {
    // Visits parents before children. An inactive object hides its whole subtree, so checking its
    // own flag is enough to leave out whatever is inactive through an ancestor.
    std::function<bool(GameObject&)> walk = [&](GameObject& o) {
        if (!includeInactive && !o.activeSelf_) {
            return true;
        }
        // A false from the visitor ends the entire walk, not just this branch: it is passed up
        // through each level and past the remaining scenes.
        if (!visit(o)) {
            return false;
        }
        for (const auto& child : o.transform_->children_) {
            if (!walk(*child)) {
                return false;
            }
        }
        return true;
    };
    auto walkScene = [&](const Scene& s) {
        for (const auto& root : s.roots_) {
            if (!walk(*root)) {
                return false;
            }
        }
        return true;
    };
    for (const auto& s : scenes_) {
        if (!walkScene(*s)) {
            return;
        }
    }
    walkScene(*persistent_);
}

}  // namespace Tovu::Engine
