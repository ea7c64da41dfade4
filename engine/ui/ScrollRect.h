#pragma once

#include "engine/base/Event.h"
#include "engine/base/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/UIBehaviour.h"

namespace Tovu::Engine {

// A scroll view: dragging inside it moves `content` within `viewport` (its own rectangle when none is set)
// along the enabled axes. Clamped keeps the content's edges from coming inside the viewport's; Elastic lets
// a drag pull past the edge with resistance and springs back on release; Unrestricted moves freely. With
// inertia the content coasts after a drag and slows by decelerationRate per second. normalizedPosition is
// 0 at the left / bottom end and 1 at the right / top end. onValueChanged is raised with the normalized
// position whenever the content moved. Coasting and springing run in the UI step before drawing, on real
// time.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Event<Vec2> onValueChanged{RaisePolicy::Guarded, "ScrollRect.onValueChanged"};

    RectTransform* content() const { return content_.Get(); }
    void set_content(RectTransform* content) { content_ = Ref<RectTransform>(content); }
    // The viewport set, or this object's own rectangle.
    RectTransform* viewport() const;
    void set_viewport(RectTransform* viewport) { viewport_ = Ref<RectTransform>(viewport); }
    bool horizontal() const { return horizontal_; }
    void set_horizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void set_vertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void set_movementType(MovementType type) { movementType_ = type; }
    float elasticity() const { return elasticity_; }
    void set_elasticity(float seconds) { elasticity_ = seconds; }
    bool inertia() const { return inertia_; }
    void set_inertia(bool on) { inertia_ = on; }
    float decelerationRate() const { return decelerationRate_; }
    void set_decelerationRate(float rate) { decelerationRate_ = rate; }

    // Canvas units per second.
    Vec2 velocity() const { return velocity_; }
    void set_velocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = Vec2(); }
    bool isDragging() const { return dragging_; }

    Vec2 normalizedPosition() const {
        return Vec2(horizontalNormalizedPosition(), verticalNormalizedPosition());
    }
    void set_normalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void set_horizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void set_verticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    // One step of coasting, springing and change notification; the UI step calls it every frame.
    void LateUpdate(float unscaledDeltaTime);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
    };
    // The content's and viewport's rectangles in the viewport's space.
    bool GetBounds(Bounds& view, Bounds& content) const;
    // How far the content must move (per axis) to be back in bounds after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(float value, int axis);
    void SetContentAnchoredPosition(Vec2 position);
    bool LocalCursor(const PointerEventData& eventData, Vec2& out) const;
    static float RubberDelta(float overStretching, float viewSize);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStartLocalCursor_;
    Vec2 contentStartPosition_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
    Vec2 prevNormalized_{-1, -1};
};

}  // namespace Tovu::Engine
