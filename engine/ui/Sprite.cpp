/*
 * Builds sprites through static factories that check their input first, and turns a sprite's pixel
 * region into texture coordinates. Both Create overloads end in the one that takes a region, so
 * its checks cover whole textures too. Placeholder goes straight to the private constructor with a
 * null texture, which uv has to allow for.
 */
#include "engine/ui/Sprite.h"

#include "engine/base/Exception.h"

namespace Tovu::Engine {

Sprite::Sprite(std::string name, std::shared_ptr<Texture2D> texture, Rect rect, SpriteBorder border)
    : Object(std::move(name)), texture_(std::move(texture)), rect_(rect), border_(border) {}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, std::string name,
                                       SpriteBorder border) {
    if (!texture) {
        throw ArgumentNullException("Sprite.Create: no texture");
    }
    const auto w = static_cast<float>(texture->width());
    const auto h = static_cast<float>(texture->height());
    // The size test is negated so that a NaN width or height fails it as well.
    if (!(rect.width > 0 && rect.height > 0) || rect.x < 0 || rect.y < 0 || rect.xMax() > w ||
        rect.yMax() > h) {
        throw ArgumentException("Sprite.Create: the region is empty or outside the texture");
    }
    if (name.empty()) {
        // Must come before the move below, which empties texture.
        name = texture->name();
    }
    return std::shared_ptr<Sprite>(new Sprite(std::move(name), std::move(texture), rect, border));
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, std::string name) {
    if (!texture) {
        throw ArgumentNullException("Sprite.Create: no texture");
    }
    Rect whole(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), whole, std::move(name));
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string name, Vec2 size, SpriteBorder border) {
    if (!(size.x > 0 && size.y > 0)) {
        throw ArgumentException("Sprite.Placeholder: the size must be positive");
    }
    return std::shared_ptr<Sprite>(new Sprite(std::move(name), nullptr, Rect(0, 0, size.x, size.y), border));
}

Rect Sprite::uv() const {
    // The size tests keep the divisions below from dividing by zero.
    if (!texture_ || texture_->width() == 0 || texture_->height() == 0) {
        return Rect(0, 0, 1, 1);
    }
    const auto w = static_cast<float>(texture_->width());
    const auto h = static_cast<float>(texture_->height());
    // For example, a region at (64, 0) of 32 by 32 in a 128 by 64 texture gives (0.5, 0, 0.25,
    // 0.5).
    return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

}  // namespace Tovu::Engine
