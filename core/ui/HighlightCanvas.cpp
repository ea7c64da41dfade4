/*
 * Raises screen elements over a mask by changing how they sort, and undoes it from what was
 * recorded when they woke. The static calls resolve ids to elements and forward to the per-element
 * methods, while the reward pair hands the elements to RewardLayerMove and leaves the sorting
 * alone. Awake must have recorded the element's own canvas before the first lift, because Restore
 * decides from that record whether to put values back or to remove the canvas.
 */
#include "core/ui/HighlightCanvas.h"

#include "core/ui/RewardLayerMove.h"
#include "engine/device/Application.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/fx/SortingGroup.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Find.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GraphicRaycaster.h"

namespace Tovu::UI {

namespace {

// Each lift or restore runs engine callbacks (a canvas is added, or destroyed at once): act through handles,
// so that an element gone in the meantime is skipped.
std::vector<Engine::Ref<HighlightCanvas>> Handles(const std::vector<HighlightCanvas*>& elements) {
    return {elements.begin(), elements.end()};
}

template <class F>
void ForEachMatch(const std::vector<std::string>& ids, F&& f) {
    // Each id is looked up when its turn comes, so the search sees what the work on earlier ids
    // has changed. An id listed twice is handled twice.
    for (const std::string& id : ids) {
        for (const auto& handle : Handles(HighlightCanvas::Get(id))) {
            if (HighlightCanvas* element = handle.Get()) {
                f(*element);
            }
        }
    }
}

// Moves everything below `root` that sorts by layer onto `layer`: canvases and sorting groups inactive ones
// included, particle renderers only on active objects.
void MoveBranchToLayer(const Engine::GameObject& root, const std::string& layer) {
    for (Engine::Canvas* c : root.GetComponentsInChildren<Engine::Canvas>(true)) {
        c->set_sortingLayerName(layer);
    }
    for (Engine::SortingGroup* g : root.GetComponentsInChildren<Engine::SortingGroup>(true)) {
        g->set_sortingLayerName(layer);
    }
    for (Engine::ParticleSystemRenderer* r : root.GetComponentsInChildren<Engine::ParticleSystemRenderer>()) {
        r->set_sortingLayerName(layer);
    }
}

}  // namespace

// Returns plain pointers, which hold only until an element is destroyed; the batch calls wrap them
// in handles.
std::vector<HighlightCanvas*> HighlightCanvas::Get(const std::string& id) {
    std::vector<HighlightCanvas*> out;
    for (HighlightCanvas* element : Engine::FindObjectsOfType<HighlightCanvas>()) {
        if (element->id == id) {
            out.push_back(element);
        }
    }
    return out;
}

void HighlightCanvas::Highlight(const std::vector<std::string>& ids) {
    ForEachMatch(ids, [](HighlightCanvas& element) { element.Highlight(); });
}

void HighlightCanvas::Restore(const std::vector<std::string>& ids) {
    ForEachMatch(ids, [](HighlightCanvas& element) { element.Restore(); });
}

void HighlightCanvas::RestoreAll(const Engine::Transform* parent) {
    if (parent == nullptr) {
        return;
    }
    // Searches below the parent instead of by id, which is how elements on inactive objects are
    // reached.
    for (const auto& handle : Handles(parent->gameObject()->GetComponentsInChildren<HighlightCanvas>(true))) {
        if (HighlightCanvas* element = handle.Get()) {
            element->Restore();
        }
    }
}

void HighlightCanvas::HighlightReward(const std::vector<std::string>& ids, Engine::Transform* rewardsLayer) {
    if (rewardsLayer == nullptr) {
        return;
    }
    // Resolved anew for each match, so no plain pointer to the layer is kept across the moves.
    const Engine::Ref<Engine::Transform> layer(rewardsLayer);
    ForEachMatch(
        ids, [&layer](HighlightCanvas& element) { RewardLayerMove::Lift(element.transform(), layer.Get()); });
}

void HighlightCanvas::RestoreReward(const std::vector<std::string>& ids) {
    ForEachMatch(ids, [](HighlightCanvas& element) { RewardLayerMove::PutBack(element.transform()); });
}

void HighlightCanvas::Highlight() {
    // Looks at the object itself and not at the recorded handle, so a second lift finds the canvas
    // added by the first and adds no other.
    Engine::Canvas* own = gameObject()->GetComponent<Engine::Canvas>();
    if (own == nullptr) {
        own = gameObject()->AddComponent<Engine::Canvas>();
    }
    // Restore reaches an added canvas through this handle.
    canvas = own;
    if (hasGraphicRaycaster && gameObject()->GetComponent<Engine::GraphicRaycaster>() == nullptr) {
        gameObject()->AddComponent<Engine::GraphicRaycaster>();
    }
    highlighted = true;
    // Without the override the canvas would sort with its parent and its layer would have no
    // effect.
    own->set_overrideSorting(true);
    Highlight(highlightLayerId);
}

void HighlightCanvas::Highlight(const std::string& highlightSortingGroup) {
    if (Engine::Canvas* c = canvas.Get()) {
        c->set_sortingLayerName(highlightSortingGroup);
    }
    MoveBranchToLayer(*gameObject(), highlightSortingGroup);
}

void HighlightCanvas::Restore() {
    if (!highlighted) {
        return;
    }
    highlighted = false;
    // A recorded layer name means that the element woke with a canvas of its own; an empty one
    // means that the canvas was added by the lift.
    if (!originalSortingLayerName.empty()) {
        if (Engine::Canvas* c = canvas.Get()) {
            c->set_sortingLayerName(originalSortingLayerName);
            c->set_overrideSorting(overrideSorting);
        }
        MoveBranchToLayer(*gameObject(), originalSortingLayerName);
        return;
    }
    if (Engine::Canvas* added = canvas.Get()) {
        if (hasGraphicRaycaster) {
            Engine::DestroyImmediate(gameObject()->GetComponent<Engine::GraphicRaycaster>());
        }
        // At once, not at the end of the frame: this frame's drawing already sorts the element with its
        // parent, and a lift later in the same frame adds a fresh canvas instead of reusing the one going.
        Engine::DestroyImmediate(added);
    }
}

void HighlightCanvas::RecordOwnCanvas() {
    canvas = gameObject()->GetComponent<Engine::Canvas>();
    // Without a canvas the name and the flag are left as they are.
    if (Engine::Canvas* c = canvas.Get()) {
        originalSortingLayerName = c->sortingLayerName();
        overrideSorting = c->overrideSorting();
    }
}

void HighlightCanvas::OnValidate() {
    if (!Engine::Application::isPlaying()) {
        RecordOwnCanvas();
    }
}

void HighlightCanvas::Awake() {
    RecordOwnCanvas();
}

void HighlightCanvas::OnEnable() {
    // After this a Restore returns at once, until the next lift.
    highlighted = false;
    if (Engine::Canvas* c = canvas.Get()) {
        c->set_overrideSorting(overrideSorting);
    }
}

}  // namespace Tovu::UI
