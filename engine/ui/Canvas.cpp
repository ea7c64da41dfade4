/*
 * Finds the canvases that govern an object by climbing its parent transforms, and registers
 * canvases with the UI system while they are enabled. The climbs cache nothing, so reparenting or
 * disabling a canvas changes the next answer.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/UiSystem.h"

namespace Tovu::Engine {

namespace {
GameObject* ParentObject(const GameObject* o) {
    Transform* p = o->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// When an object has several canvases, the first usable one in component order wins.
Canvas* EnabledCanvasOn(const GameObject* o) {
    for (Canvas* c : o->GetComponents<Canvas>()) {
        if (c->enabled() && c->IsAlive() && !c->IsBeingDestroyed()) {
            return c;
        }
    }
    return nullptr;
}
}  // namespace

int Canvas::sortingLayerValue() const {
    return SortingLayer::GetLayerValueFromName(sortingLayerName_);
}

Canvas* Canvas::NearestTo(const GameObject* object) {
    for (const GameObject* o = object; o; o = ParentObject(o)) {
        if (Canvas* c = EnabledCanvasOn(o)) {
            return c;
        }
    }
    return nullptr;
}

Canvas* Canvas::parentCanvas() const {
    // The search starts at the parent object, so a canvas never finds itself or another canvas on
    // its own object.
    GameObject* parent = gameObject() ? ParentObject(gameObject()) : nullptr;
    return parent ? NearestTo(parent) : nullptr;
}

Canvas* Canvas::rootCanvas() {
    Canvas* c = this;
    while (Canvas* p = c->parentCanvas()) {
        c = p;
    }
    return c;
}

const Canvas& Canvas::sortingCanvas() const {
    const Canvas* c = this;
    // parentCanvas() cannot be null in the loop body, because a canvas without a parent canvas
    // already sorts on its own.
    while (!c->SortsOnItsOwn()) {
        c = c->parentCanvas();
    }
    return *c;
}

void Canvas::ForceUpdateCanvases() {
    if (UiSystem* ui = UiSystem::Current()) {
        ui->RebuildLayouts();
    }
}

void Canvas::OnEnable() {
    if (UiSystem* ui = UiSystem::Current()) {
        ui->Add(this);
    }
}

void Canvas::OnDisable() {
    if (UiSystem* ui = UiSystem::Existing()) {
        ui->Remove(this);
    }
}

}  // namespace Tovu::Engine
