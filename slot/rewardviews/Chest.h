#pragma once

#include <memory>

#include "engine/async/Promise.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Tovu::UI {

// A chest picture that opens and closes: the image on its own object shows chestClosed from the start.
class Chest : public Engine::Behaviour {
public:
    std::shared_ptr<Engine::Sprite> chestOpen;
    std::shared_ptr<Engine::Sprite> chestClosed;
    Engine::Ref<Engine::Image> image;

    // Shows chestOpen (chestClosed); the promise is resolved.
    Engine::Promise<> Open();
    Engine::Promise<> Close();

protected:
    void Start() override;

private:
    void Show(const std::shared_ptr<Engine::Sprite>& sprite);
};

}  // namespace Tovu::UI
