#pragma once

#include <memory>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Tovu::UI {

// The material a reward view's icon or quantity text wears: a face colour, an outline colour and a face
// picture. A view gives each graphic its own copy, so changing one never changes another view. The toolkit
// draws a graphic's colour times its tint: a material is worn as the graphic's tint (its face colour), so the
// colour the builder gave the graphic (a placeholder icon's plain colour) stays underneath; the outline
// colour and the face picture travel with the material for the draw paths that use them.
class RewardMaterial : public Engine::Object {
public:
    Engine::Color faceColor = Engine::Color::White();
    Engine::Color outlineColor = Engine::Color::Black();
    std::shared_ptr<Engine::Sprite> faceTexture;

    // A new material with the same settings.
    std::shared_ptr<RewardMaterial> Copy() const;
    // The material a graphic wears now: its tint as the face colour.
    static std::shared_ptr<RewardMaterial> Of(const Engine::Graphic& graphic);
    // The graphic wears the material (its tint becomes the face colour).
    void ApplyTo(Engine::Graphic& graphic) const;
};

}  // namespace Tovu::UI
