#pragma once

#include <functional>
#include <string>
#include <vector>

namespace Tovu::Engine {

class Scene;

// Builds the content of a freshly loaded scene: creates its objects and components and sets their fields.
// Behaviours made here wake and enable when the builder returns, so Awake sees every field set.
using SceneBuilder = std::function<void(Scene&)>;

// The scenes a game can load, each a builder registered under a name and, for scenes in the build list, a
// build index.
class SceneRegistry {
public:
    struct Entry {
        std::string name;
        int buildIndex = -1;
        SceneBuilder builder;
    };

    // `buildIndex` -1 registers a scene loadable by name only. A name or build index registered twice throws
    // ArgumentException.
    void Register(std::string name, int buildIndex, SceneBuilder builder);
    void Register(std::string name, SceneBuilder builder) {
        Register(std::move(name), -1, std::move(builder));
    }

    const Entry* Find(const std::string& name) const;
    const Entry* Find(int buildIndex) const;
    // Number of scenes with a build index.
    int sceneCountInBuildSettings() const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

}  // namespace Tovu::Engine
