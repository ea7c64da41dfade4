/*
 * Builds ready-made UI objects from code. CreateRect makes the object and places it; images and
 * texts add their component on top of that, and a button is an image with a button component and
 * an optional text child. Canvases are created separately, as they may have no parent. The
 * returned pointers are to components already attached to their objects.
 */
#include "engine/ui/UiFactory.h"

#include "engine/base/Exception.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Tovu::Engine {

Canvas* UiFactory::CreateCanvas(const std::string& name, const std::string& sortingLayer, int sortingOrder,
                                Transform* parent, bool overrideSorting) {
    GameObject* o = GameObject::CreateUI(name, parent);
    auto* canvas = o->AddComponent<Canvas>();
    canvas->set_sortingLayerName(sortingLayer);
    canvas->set_sortingOrder(sortingOrder);
    canvas->set_overrideSorting(overrideSorting);
    o->AddComponent<GraphicRaycaster>();
    // A canvas nested in another rectangle fills it; a root canvas is not stretched.
    if (parent && o->rectTransform() && !o->rectTransform()->IsRoot()) {
        Stretch(*o->rectTransform());
    }
    return canvas;
}

RectTransform* UiFactory::CreateRect(const std::string& name, Transform* parent, Vec2 size,
                                     Vec2 anchoredPosition) {
    if (!parent) {
        // Thrown before anything is created, so a failed call leaves no stray object. Images,
        // texts and buttons get the same check by going through here.
        throw ArgumentNullException("UiFactory.CreateRect: '" + name + "' needs a parent");
    }
    GameObject* o = GameObject::CreateUI(name, parent);
    RectTransform* rt = o->rectTransform();
    rt->set_sizeDelta(size);
    rt->set_anchoredPosition(anchoredPosition);
    return rt;
}

Image* UiFactory::CreateImage(const std::string& name, Transform* parent, Vec2 size, Color color,
                              std::shared_ptr<Sprite> sprite) {
    RectTransform* rt = CreateRect(name, parent, size);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->set_color(color);
    // A null sprite is allowed and leaves a plain box in the given colour.
    image->set_sprite(std::move(sprite));
    return image;
}

Text* UiFactory::CreateText(const std::string& name, Transform* parent, const std::string& text,
                            float fontSize, Vec2 size) {
    RectTransform* rt = CreateRect(name, parent, size);
    auto* label = rt->gameObject()->AddComponent<Text>();
    label->set_text(text);
    label->set_fontSize(fontSize);
    // Text does not catch pointer events, so a label lying over a button does not cover the
    // button's image.
    label->set_raycastTarget(false);
    return label;
}

Button* UiFactory::CreateButton(const std::string& name, Transform* parent, Vec2 size,
                                const std::string& label, Color color) {
    Image* image = CreateImage(name, parent, size, color);
    auto* button = image->gameObject()->AddComponent<Button>();
    button->set_targetGraphic(image);
    // An empty label makes no child at all, as for a button that shows only its image.
    if (!label.empty()) {
        Text* text = CreateText("Label", image->transform(), label, 36, size);
        text->set_alignment(TextAnchor::MiddleCenter);
        // Replaces the fixed size given above, so the label follows the button if that is resized
        // later.
        Stretch(*text->rectTransform());
    }
    return button;
}

// With the anchors on the parent's opposite corners, the size delta is the difference from the
// parent's size. Zero therefore means an exact fit: in a parent 200 wide the rectangle is 200
// wide, and it follows when the parent changes.
void UiFactory::Stretch(RectTransform& rect) {
    rect.set_anchorMin(Vec2(0, 0));
    rect.set_anchorMax(Vec2(1, 1));
    rect.set_sizeDelta(Vec2(0, 0));
    rect.set_anchoredPosition(Vec2(0, 0));
}

}  // namespace Tovu::Engine
