/*
 * Keeps one UiSystem for each engine and does the UI's work before drawing. Of creates a system on
 * demand and hooks it into two engine phases; the handlers own it, while a static list of weak
 * bindings lets later calls find it again. Canvases, controls, scroll views and layout components
 * sit in lists of Refs, so an object that dies without leaving is skipped. LateUpdate uses those
 * lists in a fixed order: layouts, then scroll views, then control visuals.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"

namespace Tovu::Engine {

namespace {
struct Binding {
    const Engine* engine = nullptr;
    // Owned by the engine's phase handlers: expires when the engine drops them.
    std::weak_ptr<UiSystem> system;
};

std::vector<Binding>& Bindings() {
    static std::vector<Binding> bindings;
    return bindings;
}

// Expired bindings are erased first, so the lock below cannot give null, and a new engine that
// happens to reuse the address of a gone one does not match its old binding. The raw pointer
// returned is kept alive by the engine's handlers, not by the caller.
UiSystem* FindFor(const Engine& engine) {
    auto& bindings = Bindings();
    std::erase_if(bindings, [](const Binding& b) { return b.system.expired(); });
    for (const auto& b : bindings) {
        if (b.engine == &engine) {
            return b.system.lock().get();
        }
    }
    return nullptr;
}

// Ignores null and an item already listed. A dead entry with the same address does not count as a
// duplicate, since a new object may have been allocated where an old one was.
template <class T>
void AddUnique(std::vector<Ref<T>>& list, T* item) {
    if (!item) {
        return;
    }
    for (const auto& r : list) {
        if (r.Raw() == item && r.IsAlive()) {
            return;
        }
    }
    list.emplace_back(item);
}

// Sweeps out dead entries as well, so the lists shed destroyed objects whenever something leaves.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return r.Raw() == item || !r.IsAlive(); });
}

template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    out.reserve(list.size());
    for (const auto& r : list) {
        if (T* t = r.Get()) {
            out.push_back(t);
        }
    }
    return out;
}

// Scene order, then sibling indices from the root down: the order in which the hierarchy draws.
std::vector<int> HierarchyPath(const GameObject& object) {
    // Compared element by element, these paths give drawing order: the second child of the first
    // root in scene 0 has {0, 0, 1}, which sorts after its parent's {0, 0} because a prefix is the
    // smaller vector.
    std::vector<int> path;
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        path.push_back(t->GetSiblingIndex());
    }
    int sceneIndex = 0;
    if (SceneManager* manager = SceneManager::Current()) {
        sceneIndex = manager->sceneCount();  // the persistent scene comes last
        for (int i = 0; i < manager->sceneCount(); ++i) {
            if (manager->GetSceneAt(i) == object.scene()) {
                sceneIndex = i;
                break;
            }
        }
    }
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}

// Counts the transform itself, so a root has depth 1 and null has 0.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) {
        ++d;
    }
    return d;
}
}  // namespace

UiSystem::UiSystem() : eventSystem_(std::make_unique<EventSystem>()) {}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::Of(Engine& engine) {
    if (UiSystem* existing = FindFor(engine)) {
        return *existing;
    }
    // Both handlers capture the shared pointer and so own the system together; the binding holds a
    // weak one, so the static list does not keep it alive after the engine drops its handlers.
    std::shared_ptr<UiSystem> system(new UiSystem());
    engine.AddPhaseHandler(Phase::Start, "EventSystem.Process",
                           [system] { system->eventSystem().Process(); });
    engine.AddPhaseHandler(Phase::ParticlesAudio, "UI.LateUpdate", [system] { system->LateUpdate(); });
    Bindings().push_back(Binding{&engine, system});
    return *system;
}

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::Current();
    return engine ? &Of(*engine) : nullptr;
}

UiSystem* UiSystem::Existing() {
    Engine* engine = Engine::Current();
    return engine ? FindFor(*engine) : nullptr;
}

void UiSystem::Add(Canvas* canvas) {
    AddUnique(canvases_, canvas);
}
void UiSystem::Remove(Canvas* canvas) {
    RemoveItem(canvases_, canvas);
}
void UiSystem::Add(Selectable* selectable) {
    AddUnique(selectables_, selectable);
}
void UiSystem::Remove(Selectable* selectable) {
    RemoveItem(selectables_, selectable);
}
void UiSystem::Add(ScrollRect* scrollRect) {
    AddUnique(scrollRects_, scrollRect);
}
void UiSystem::Remove(ScrollRect* scrollRect) {
    RemoveItem(scrollRects_, scrollRect);
}
void UiSystem::AddLayoutController(Component* controller) {
    AddUnique(layoutControllers_, controller);
}
void UiSystem::RemoveLayoutController(Component* controller) {
    RemoveItem(layoutControllers_, controller);
}

std::vector<Canvas*> UiSystem::SortedCanvases() const {
    struct Entry {
        Canvas* canvas;
        int layer;
        int order;
        std::vector<int> path;
    };
    // The sort keys are gathered once for each canvas, because building a path walks up the
    // parents and would be repeated for every comparison if done inside the sort.
    std::vector<Entry> entries;
    for (Canvas* c : Live(canvases_)) {
        if (!c->isActiveAndEnabled() || c->IsBeingDestroyed() || !c->SortsOnItsOwn()) {
            continue;
        }
        entries.push_back(
            Entry{c, c->sortingLayerValue(), c->sortingOrder(), HierarchyPath(*c->gameObject())});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) {
            return a.layer < b.layer;
        }
        if (a.order != b.order) {
            return a.order < b.order;
        }
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    out.reserve(entries.size());
    for (const auto& e : entries) {
        out.push_back(e.canvas);
    }
    return out;
}

void UiSystem::RebuildLayouts() {
    std::vector<RectTransform*> roots;
    for (Component* c : Live(layoutControllers_)) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if ((b && !b->isActiveAndEnabled()) || c->IsBeingDestroyed()) {
            continue;
        }
        RectTransform* rt = c->gameObject()->rectTransform();
        if (!rt) {
            continue;
        }
        RectTransform* root = LayoutRebuilder::FindLayoutRoot(*rt);
        // Several controllers can share one layout root; listing it once keeps the same tree from
        // being laid out repeatedly.
        if (std::find(roots.begin(), roots.end(), root) == roots.end()) {
            roots.push_back(root);
        }
    }
    // Outer trees first: their layout may resize the inner ones' rectangles.
    std::stable_sort(roots.begin(), roots.end(),
                     [](RectTransform* a, RectTransform* b) { return Depth(a) < Depth(b); });
    // Refs instead of raw pointers, so a root destroyed while an earlier tree is laid out reads as
    // gone and not as a dangling address.
    std::vector<Ref<RectTransform>> live(roots.begin(), roots.end());
    for (const auto& root : live) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(root.Get());
    }
}

void UiSystem::LateUpdate() {
    RebuildLayouts();
    const float dt = Time::unscaledDeltaTime();
    // Iterates over a copy: a scroll view's update may cause components to register or leave,
    // which would invalidate iterators into the member list. The control loop below copies for the
    // same reason.
    std::vector<Ref<ScrollRect>> scrolls = scrollRects_;
    for (const auto& s : scrolls) {
        if (ScrollRect* scroll = s.Get()) {
            scroll->LateUpdate(dt);
        }
    }
    std::vector<Ref<Selectable>> selectables = selectables_;
    for (const auto& s : selectables) {
        if (Selectable* selectable = s.Get()) {
            selectable->RefreshVisual();
        }
    }
}

}  // namespace Tovu::Engine
