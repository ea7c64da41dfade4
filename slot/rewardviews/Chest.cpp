/*
 * Shows one of two sprites on the image of its own object; Open and Close switch at once.
 */
#include "slot/rewardviews/Chest.h"

#include "engine/scene/GameObject.h"

namespace Tovu::UI {

void Chest::Start() {
    image = GetComponent<Engine::Image>();
    Show(chestClosed);
}

Engine::Promise<> Chest::Open() {
    Show(chestOpen);
    return Engine::Promise<>::Resolved();
}

Engine::Promise<> Chest::Close() {
    Show(chestClosed);
    return Engine::Promise<>::Resolved();
}

void Chest::Show(const std::shared_ptr<Engine::Sprite>& sprite) {
    // Looks the image up again, so Open and Close also work before Start has run.
    if (!image) {
        image = GetComponent<Engine::Image>();
    }
    if (Engine::Image* picture = image.Get()) {
        picture->set_sprite(sprite);
    }
}

}  // namespace Tovu::UI
