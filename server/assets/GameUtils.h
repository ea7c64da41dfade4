#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Tovu::Assets {

// Small utilities of the game.
class GameUtils {
public:
    GameUtils() = delete;

    // A remainder that never goes below zero for a positive divisor: (-1, 5) gives 4. b = 0 gives a.
    static int NegativeModulo(int a, int b);

    // For each direct child of `parent`, in order, its component T (null where it has none).
    template <class T>
    static std::vector<T*> GetChildrenSceneObjects(const Engine::GameObject& parent) {
        std::vector<T*> result;
        Engine::Transform* t = parent.transform();
        for (int i = 0; i < t->childCount(); ++i) {
            result.push_back(t->GetChild(i)->gameObject()->template GetComponent<T>());
        }
        return result;
    }
};

}  // namespace Tovu::Assets
