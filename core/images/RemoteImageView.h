#pragma once

#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Core::UI {

// One remote picture (a player's profile picture) in an image, with a fallback picture for failed loads.
class RemoteImageView : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Image> img;
    // Its texture is shown when the download fails.
    std::shared_ptr<Engine::Sprite> placeholder;

    // ImageExtensions::Load into img with the placeholder's texture; a failure of the load itself (no
    // image set) is logged as an error.
    void Load(const std::string& url);
};

}  // namespace Tovu::Core::UI
