#pragma once

#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/fx/Particle.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Slot {

// Draws `icon` over every live particle of the particle system on its object (a coin for each coin of a
// fountain) in place of the system's discs: one image per particle, under this object, placed and sized as
// the disc would be, fading out over the particle's last 0.2 s. Without an icon it does nothing and the discs
// show. The images follow the particles a frame late (they are placed before the particles move).
class ParticleIcons : public Engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 0.2f;

    std::shared_ptr<Engine::Sprite> icon;

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Image* ImageAt(std::size_t index);

    Engine::Ref<Engine::ParticleSystem> system_;
    std::vector<Engine::Particle> buffer_;
    std::vector<Engine::Ref<Engine::Image>> images_;
};

}  // namespace Tovu::Slot
