/*
 * Returns the transform's world rectangle, or a default Rect when there is no transform.
 */
#include "engine/ui/RectMask2D.h"

namespace Tovu::Engine {

Rect RectMask2D::canvasRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->WorldRect() : Rect();
}

}  // namespace Tovu::Engine
