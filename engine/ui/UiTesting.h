/*
 * Gives the UI tests a ready engine, helpers that build canvases and boxes at known places, and
 * components that record events. A test makes its objects, drives the pointer with Press, Move,
 * Release or Tap, and then reads the log or the object's state. Each pointer helper queues its
 * input and runs one tick, so the effects can be checked as soon as it returns.
 */
#pragma once

// Shared pieces of the UI toolkit's own tests (included only by *_test.cpp files).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/device/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/GlyphMetrics.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/SpriteSheet.h"
#include "engine/ui/UIBehaviour.h"

namespace Tovu::Engine::UiTesting {

// Writes "<label>.<event>" for every pointer event it gets.
class PointerRecorder : public UIBehaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler {
public:
    // The log is held by pointer and belongs to the test, so it must outlive the component.
    // Several recorders can share one log, which then shows the order of events across objects.
    PointerRecorder(std::vector<std::string>& log, std::string label)
        : log_(&log), label_(std::move(label)) {}
    void OnPointerDown(PointerEventData&) override { log_->push_back(label_ + ".down"); }
    void OnPointerUp(PointerEventData&) override { log_->push_back(label_ + ".up"); }
    void OnPointerClick(PointerEventData&) override { log_->push_back(label_ + ".click"); }
    void OnPointerEnter(PointerEventData&) override { log_->push_back(label_ + ".enter"); }
    void OnPointerExit(PointerEventData&) override { log_->push_back(label_ + ".exit"); }

private:
    std::vector<std::string>* log_;
    std::string label_;
};

// Logs the drag events in the way PointerRecorder logs its own, and also keeps the position at
// which the drag began and the delta of the latest move, for tests that check the numbers.
class DragRecorder : public UIBehaviour,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    DragRecorder(std::vector<std::string>& log, std::string label) : log_(&log), label_(std::move(label)) {}
    void OnBeginDrag(PointerEventData& e) override {
        log_->push_back(label_ + ".beginDrag");
        beginPosition = e.position;
    }
    void OnDrag(PointerEventData& e) override {
        log_->push_back(label_ + ".drag");
        lastDelta = e.delta;
    }
    void OnEndDrag(PointerEventData&) override { log_->push_back(label_ + ".endDrag"); }
    Vec2 beginPosition;
    Vec2 lastDelta;

private:
    std::vector<std::string>* log_;
    std::string label_;
};

// An engine with a clean UI state, and a screen of 540 x 960 pixels that equals the canvas space.
class UiTest : public ::testing::Test {
protected:
    // Sorting layers, glyph metrics and the sprite sheet registry are shared beyond one fixture.
    // They are reset here and again in the destructor, so a test neither inherits settings from
    // earlier ones nor leaves its own behind.
    UiTest() {
        SortingLayer::Reset();
        GlyphMetrics::Reset();
        SpriteSheet::ClearRegistry();
        h.scene();
    }
    ~UiTest() override {
        SortingLayer::Reset();
        GlyphMetrics::Reset();
        SpriteSheet::ClearRegistry();
    }

    // A root canvas with a raycaster.
    Canvas* MakeCanvas(const std::string& name, const std::string& layer = "Default", int order = 0) {
        GameObject* o = GameObject::CreateUI(name);
        auto* c = o->AddComponent<Canvas>();
        c->set_sortingLayerName(layer);
        c->set_sortingOrder(order);
        o->AddComponent<GraphicRaycaster>();
        return c;
    }

    // An object under `parent` covering `rect` (canvas space; the parent unscaled).
    static GameObject* MakeRect(const std::string& name, Transform* parent, Rect rect) {
        GameObject* o = GameObject::CreateUI(name, parent);
        RectTransform* rt = o->rectTransform();
        // Stays zero when the parent is null or has no RectTransform; the rectangle's position is
        // then used as given.
        Vec2 origin;
        if (auto* prt = dynamic_cast<RectTransform*>(parent)) {
            Rect pw = prt->WorldRect();
            origin = Vec2(pw.x, pw.y);
        }
        // With both anchors and the pivot at (0, 0), sizeDelta is the plain size and
        // anchoredPosition the plain offset between corners. For a rect at (120, 200) under a
        // parent whose world rect starts at (100, 150), the offset is (20, 50).
        rt->set_anchorMin(Vec2(0, 0));
        rt->set_anchorMax(Vec2(0, 0));
        rt->set_pivot(Vec2(0, 0));
        rt->set_sizeDelta(rect.size());
        rt->set_anchoredPosition(Vec2(rect.x - origin.x, rect.y - origin.y));
        return o;
    }

    // The rectangle follows MakeRect's rules.
    static Image* MakeBox(const std::string& name, Transform* parent, Rect rect,
                          Color color = Color::White()) {
        auto* image = MakeRect(name, parent, rect)->AddComponent<Image>();
        image->set_color(color);
        return image;
    }

    void Press(Vec2 p) {
        Input::QueuePointerDown(p);
        h.Tick();
    }
    void Move(Vec2 p) {
        Input::QueuePointerMove(p);
        h.Tick();
    }
    void Release(Vec2 p) {
        Input::QueuePointerUp(p);
        h.Tick();
    }
    // Takes two ticks, one for the press and one for the release, so the two are processed in
    // separate frames.
    void Tap(Vec2 p) {
        Press(p);
        Release(p);
    }

    EngineHarness h;
};

}  // namespace Tovu::Engine::UiTesting
