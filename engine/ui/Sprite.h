#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/Texture2D.h"

namespace Tovu::Engine {

// Slice widths of a nine-sliced picture, in pixels: the parts that keep their size when the picture is
// stretched.
struct SpriteBorder {
    float left = 0;
    float bottom = 0;
    float right = 0;
    float top = 0;
    constexpr bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    constexpr bool operator==(const SpriteBorder&) const = default;
};

// A picture for images: a named region of a texture, or (for placeholder art, and headless runs where no
// picture was decoded) just a name and a size. One pixel of the region is one canvas unit, so the region's
// size is the sprite's native size.
//
// Texture coordinates in the UI toolkit have their origin at the texture's lower-left corner with y up,
// like the canvas; Texture2D stores rows from the top, so pixel row = height - 1 - y.
class Sprite : public Object {
public:
    // The region `rect` (pixels, lower-left origin) of `texture`. Throws ArgumentNullException for a null
    // texture and ArgumentException for a region that is empty or not inside the texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect,
                                          std::string name = {}, SpriteBorder border = {});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, std::string name = {});
    // No pixels, only a name and a native size (both sides above 0, else ArgumentException).
    static std::shared_ptr<Sprite> Placeholder(std::string name, Vec2 size, SpriteBorder border = {});

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    bool HasTexture() const { return texture_ != nullptr; }
    // The region in texture pixels (lower-left origin); for a placeholder, (0, 0, width, height).
    const Rect& rect() const { return rect_; }
    Vec2 size() const { return rect_.size(); }
    const SpriteBorder& border() const { return border_; }
    // The region in texture coordinates 0..1 (lower-left origin); (0, 0, 1, 1) for a placeholder.
    Rect uv() const;

private:
    Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, SpriteBorder border);

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    SpriteBorder border_;
};

}  // namespace Tovu::Engine
