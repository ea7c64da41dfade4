#pragma once

#include <memory>

#include "engine/data/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace Tovu::Engine {

// Draws a texture, or the part `uvRect` of it (texture coordinates with a lower-left origin; a rectangle
// outside 0..1 repeats the texture, which is how a reel strip scrolls).
class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    void set_texture(std::shared_ptr<Texture2D> texture) { texture_ = std::move(texture); }
    Rect uvRect() const { return uvRect_; }
    void set_uvRect(Rect uv) { uvRect_ = uv; }

    // The rectangle takes the texture's size times the uv rectangle's size. No texture: no change.
    void SetNativeSize() override;
    void AddDrawItems(const UiDrawContext& context) const override;

private:
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Tovu::Engine
