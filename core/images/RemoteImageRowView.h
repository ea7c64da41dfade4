#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Tovu::Core::UI {

// A row of remote pictures (the friends who joined) with a "+N" badge for those that do not fit.
class RemoteImageRowView : public Engine::Behaviour {
public:
    // Where the pictures are made (a layout group lines them up).
    Engine::Ref<Engine::Transform> layoutHolder;
    // The template of one picture: the TemplateRegistry path of an object with a RemoteImageView on it or
    // below it.
    std::string template_;
    // The "+N" badge, inactive until needed, and its label.
    Engine::Ref<Engine::GameObject> extraImagesView;
    Engine::Ref<Engine::Text> extraImagesText;
    int maxItemsInRow = 7;

    // Makes a picture for each of the first maxItemsInRow addresses, in order, and loads it; with more
    // addresses, shows the badge with "+" and the number left over. The row is not cleared: each call adds
    // to the pictures already there.
    void Set(const std::vector<std::string>& urls);
};

}  // namespace Tovu::Core::UI
