/*
 * Draws a particle system as UI images: each update copies the live particles into a buffer and
 * lays one image over each. Images are created when first needed and then reused by buffer
 * position, so an image is not tied to one particle and gets its place, size and colour anew each
 * time.
 */
#include "slot/effects/ParticleIcons.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UiFactory.h"

namespace Tovu::Slot {

void ParticleIcons::Start() {
    system_ = GetComponent<Engine::ParticleSystem>();
    if (!system_ || icon == nullptr) {
        return;
    }
    system_->renderer().set_enabled(false);
    // A negative maximum is taken as 0, and the empty buffer then makes Update do nothing.
    buffer_.resize(static_cast<std::size_t>(std::max(system_->main.maxParticles, 0)));
}

Engine::Image* ParticleIcons::ImageAt(std::size_t index) {
    while (images_.size() <= index) {
        Engine::Image* image = Engine::UiFactory::CreateImage("Icon", transform(), Engine::Vec2(1, 1),
                                                              Engine::Color::White(), icon);
        // The icons are decoration and must not catch clicks meant for what lies beneath.
        image->set_raycastTarget(false);
        images_.emplace_back(image);
    }
    return images_[index].Get();
}

void ParticleIcons::Update() {
    if (!system_ || icon == nullptr || buffer_.empty()) {
        return;
    }
    const int count = system_->GetParticles(buffer_);
    const bool local = system_->main.simulationSpace == Engine::ParticleSystemSimulationSpace::Local;
    // Undoes the object's scale for particles simulated in world space: a size of 30 under a scale
    // of 0.5 gets a side of 60, which shows as 30.
    const float scale = std::abs(transform()->lossyScale().x);
    for (int i = 0; i < count; ++i) {
        const Engine::Particle& particle = buffer_[static_cast<std::size_t>(i)];
        Engine::Image* image = ImageAt(static_cast<std::size_t>(i));
        if (image == nullptr) {
            continue;
        }
        image->gameObject()->SetActive(true);
        const Engine::Vec3 world = local ? transform()->TransformPoint(particle.position) : particle.position;
        image->transform()->set_position(world);
        // A disc of a local system scales with the object, as the image under it does.
        const float side = local || scale <= 0 ? particle.startSize : particle.startSize / scale;
        image->rectTransform()->set_sizeDelta(Engine::Vec2(side, side));
        Engine::Color color = Engine::Color::White();
        // Opaque until kFadeSeconds remain, then fading evenly: with half of that time left the
        // alpha is 0.5.
        color.a = std::clamp(particle.remainingLifetime / kFadeSeconds, 0.f, 1.f);
        image->set_color(color);
    }
    // Hides the images beyond the live count but keeps them for reuse: with 10 made and 7
    // particles left, images 7 to 9 go inactive.
    for (std::size_t i = static_cast<std::size_t>(count); i < images_.size(); ++i) {
        if (Engine::Image* image = images_[i].Get()) {
            image->gameObject()->SetActive(false);
        }
    }
}

}  // namespace Tovu::Slot
