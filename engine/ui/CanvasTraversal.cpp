/*
 * Walks the branch of one sorting canvas and hands each enabled graphic to a visitor, along with
 * the canvas, group state and clip that apply to it. Visit gathers the group state from above the
 * canvas, then Walk recurses with its state passed by value, so what one branch changes never
 * reaches its siblings. On each object canvases and groups come first, then graphics, then masks,
 * then children.
 */
#include "engine/ui/CanvasTraversal.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace Tovu::Engine {

namespace {
struct Walker {
    const Canvas* sortingCanvas;
    const std::function<void(const GraphicVisit&)>* visitor;

    void Walk(GameObject& o, Canvas* nearest, CanvasGroup::State group, bool clipped, Rect clip,
              bool isStart) {
        // activeSelf is enough here: Visit has checked the ancestors of the start object, and an
        // inactive object ends the walk of its branch.
        if (!o.activeSelf()) {
            return;
        }
        const std::size_t count = o.componentCount();
        // Canvas and groups of this object first: they apply to its own graphics.
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = o.GetComponentAt(i);
            if (auto* canvas = dynamic_cast<Canvas*>(c)) {
                if (!canvas->enabled() || !canvas->IsAlive() || canvas->IsBeingDestroyed()) {
                    continue;
                }
                // The start object is exempt because the walked canvas may itself override the
                // sorting and would otherwise end its own walk.
                if (!isStart && canvas->overrideSorting()) {
                    return;  // draws on its own
                }
                nearest = canvas;
            } else if (auto* g = dynamic_cast<CanvasGroup*>(c)) {
                if (g->enabled() && g->IsAlive()) {
                    // Several groups on one object fold in component order: inherited alpha 0.5
                    // with groups of 0.8 and 0.5 gives 0.2.
                    group = g->Apply(group);
                }
            }
        }
        // One visit object is reused for all graphics of this object, so a visitor that keeps the
        // data must copy it.
        GraphicVisit visit;
        visit.canvas = nearest;
        visit.sortingCanvas = sortingCanvas;
        visit.group = group;
        visit.clipped = clipped;
        visit.clip = clip;
        for (std::size_t i = 0; i < count; ++i) {
            auto* graphic = dynamic_cast<Graphic*>(o.GetComponentAt(i));
            if (graphic && graphic->enabled() && graphic->IsAlive() && !graphic->IsBeingDestroyed()) {
                visit.graphic = graphic;
                (*visitor)(visit);
            }
        }
        // Masks here clip the children only.
        for (std::size_t i = 0; i < count; ++i) {
            auto* mask = dynamic_cast<RectMask2D*>(o.GetComponentAt(i));
            if (mask && mask->enabled() && mask->IsAlive()) {
                Rect r = mask->canvasRect();
                // The first mask replaces the unused default rectangle; later ones, here or
                // deeper, can only narrow the clip.
                clip = clipped ? clip.Intersect(r) : r;
                clipped = true;
            }
        }
        Transform* t = o.transform();
        for (int i = 0; i < t->childCount(); ++i) {
            Walk(*t->GetChild(i)->gameObject(), nearest, group, clipped, clip, false);
        }
    }
};
}  // namespace

void CanvasTraversal::Visit(Canvas& sortingCanvas, const std::function<void(const GraphicVisit&)>& visitor) {
    GameObject* o = sortingCanvas.gameObject();
    if (!o || !o->activeInHierarchy()) {
        return;
    }
    CanvasGroup::State inherited;
    if (Transform* parent = o->transform()->parent()) {
        // Resolving starts at the parent because Walk applies the canvas object's own groups;
        // counting them twice would turn alpha 0.5 into 0.25.
        inherited = CanvasGroup::Resolve(*parent->gameObject());
    }
    Walker walker{&sortingCanvas, &visitor};
    walker.Walk(*o, &sortingCanvas, inherited, false, Rect(), true);
}

}  // namespace Tovu::Engine
