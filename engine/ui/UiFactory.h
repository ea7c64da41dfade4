#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Engine {

class Button;
class Canvas;
class Image;
class Text;
class Transform;

// Shorthands for scene builders: each makes an object with a RectTransform and the usual components.
//
//   auto* canvas = UiFactory::CreateCanvas("HudCanvas", "Default", 10);
//   auto* panel = UiFactory::CreateImage("Panel", canvas->transform(), {400, 200}, Color(0, 0, 0, 0.5f));
//   auto* title = UiFactory::CreateText("Title", panel->transform(), "<b>Hello</b>", 40, {380, 60});
//   auto* ok = UiFactory::CreateButton("Ok", panel->transform(), {160, 60}, "OK");
//   ok->onClick.Add([] { ... });
class UiFactory {
public:
    // A canvas with a GraphicRaycaster. Without a parent it is a root of the scene being built (or the active
    // scene) and fills the logical screen; with one it is nested, overriding the sorting when asked.
    static Canvas* CreateCanvas(const std::string& name, const std::string& sortingLayer = "Default",
                                int sortingOrder = 0, Transform* parent = nullptr,
                                bool overrideSorting = false);
    // An object anchored at the parent's centre with the given size and offset from the centre.
    static RectTransform* CreateRect(const std::string& name, Transform* parent, Vec2 size = Vec2(100, 100),
                                     Vec2 anchoredPosition = Vec2());
    static Image* CreateImage(const std::string& name, Transform* parent, Vec2 size,
                              Color color = Color::White(), std::shared_ptr<Sprite> sprite = nullptr);
    static Text* CreateText(const std::string& name, Transform* parent, const std::string& text,
                            float fontSize = 36, Vec2 size = Vec2(200, 50));
    // An image that is the button's target graphic, with a centred label filling it when `label` is given.
    static Button* CreateButton(const std::string& name, Transform* parent, Vec2 size,
                                const std::string& label = {}, Color color = Color::White());
    // Anchors at the parent's corners with no offsets: the rectangle fills its parent.
    static void Stretch(RectTransform& rect);
};

}  // namespace Tovu::Engine
