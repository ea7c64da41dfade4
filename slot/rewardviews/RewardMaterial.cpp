/*
 * Copies a material's settings and converts between a material and a graphic's tint.
 */
#include "slot/rewardviews/RewardMaterial.h"

namespace Tovu::UI {

std::shared_ptr<RewardMaterial> RewardMaterial::Copy() const {
    auto copy = std::make_shared<RewardMaterial>();
    copy->set_name(name());
    copy->faceColor = faceColor;
    copy->outlineColor = outlineColor;
    // The sprite itself is shared: both materials point to the same picture.
    copy->faceTexture = faceTexture;
    return copy;
}

// The outline colour and face picture keep their defaults, since only the tint is read.
std::shared_ptr<RewardMaterial> RewardMaterial::Of(const Engine::Graphic& graphic) {
    auto material = std::make_shared<RewardMaterial>();
    material->faceColor = graphic.tint();
    return material;
}

void RewardMaterial::ApplyTo(Engine::Graphic& graphic) const {
    graphic.set_tint(faceColor);
}

}  // namespace Tovu::UI
