/*
 * Collects the draw items of all sorted canvases by letting each visited graphic append its own
 * through one shared context. The list is built from the current state on each call and nothing is
 * kept between calls.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/scene/CallbackGuard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasTraversal.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace Tovu::Engine {

std::vector<UiDrawItem> UiDrawList::Build() {
    return Build(Options{});
}

std::vector<UiDrawItem> UiDrawList::Build(const Options& options) {
    std::vector<UiDrawItem> items;
    UiSystem* ui = UiSystem::Existing();
    if (!ui) {
        return items;
    }
    Vec2 ppu = options.pixelsPerUnit;
    // Written as a negation so that NaN also falls back to the screen's scale, as does a single
    // zero component.
    if (!(ppu.x > 0 && ppu.y > 0)) {
        ppu = RectTransformUtility::PixelsPerUnit();
    }
    UiDrawContext context(items, ppu, options.keepInvisible, options.textAsGlyphs);
    for (Canvas* canvas : ui->SortedCanvases()) {
        const int layer = canvas->sortingLayerValue();
        const int order = canvas->sortingOrder();
        CanvasTraversal::Visit(*canvas, [&](const GraphicVisit& v) {
            if (!v.graphic->rectTransform()) {
                return;
            }
            // Must precede AddDrawItems, because the context stamps the source, alpha, clip and
            // sorting set here on what the graphic adds.
            context.Begin(v.graphic, v.group.alpha, v.clipped, v.clip, layer, order);
            InvokeGuarded(*v.graphic, "AddDrawItems", [&] { v.graphic->AddDrawItems(context); });
        });
    }
    return items;
}

}  // namespace Tovu::Engine
