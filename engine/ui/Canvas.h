#pragma once

#include <string>

#include "engine/ui/UIBehaviour.h"

namespace Tovu::Engine {

class GameObject;

// The root of a piece of UI. Everything below a canvas draws with it, in hierarchy order (later siblings on
// top). Canvases are drawn bottom to top by sorting layer (SortingLayer's order), then sorting order, then
// hierarchy order. A canvas below another one draws as part of it, unless it overrides the sorting: then
// it sorts by its own layer and order like a root canvas. Canvases and everything below them need a
// RectTransform (GameObject::CreateUI). A root canvas's object should be a root of the scene (or sit under a
// plain Transform): its RectTransform then fills the logical screen
// (RectTransform::RootSize, 540 x 960 unless set otherwise).
//
// Graphics under a canvas receive the pointer only when their nearest canvas has a GraphicRaycaster.
// A disabled canvas counts as absent: what is below it belongs to the next canvas up, if any.
class Canvas : public UIBehaviour {
public:
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void set_sortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    // SortingLayer::GetLayerValueFromName of the layer (0 with a warning for an unknown name).
    int sortingLayerValue() const;
    int sortingOrder() const { return sortingOrder_; }
    void set_sortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void set_overrideSorting(bool on) { overrideSorting_ = on; }

    // The nearest enabled canvas above this one's object; null for a root canvas.
    Canvas* parentCanvas() const;
    bool isRootCanvas() const { return parentCanvas() == nullptr; }
    Canvas* rootCanvas();
    // A root canvas, or a nested one that overrides the sorting.
    bool SortsOnItsOwn() const { return overrideSorting_ || isRootCanvas(); }
    // The canvas whose layer and order this one draws with (itself when it sorts on its own).
    const Canvas& sortingCanvas() const;

    // The nearest enabled canvas on `object` or above it; null when none.
    static Canvas* NearestTo(const GameObject* object);

    // Lays out every canvas now (layout groups and size fitters), for code that needs positions at once.
    static void ForceUpdateCanvases();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
};

}  // namespace Tovu::Engine
