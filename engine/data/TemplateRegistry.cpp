/*
 * Maps paths to builder functions. Instantiate looks up the builder and runs it anew on each call,
 * keeping no record of what it made.
 */
#include "engine/data/TemplateRegistry.h"

#include "engine/base/Exception.h"
#include "engine/device/Console.h"

namespace Tovu::Engine {

TemplateRegistry& TemplateRegistry::Shared() {
    static TemplateRegistry registry;
    return registry;
}

void TemplateRegistry::Register(const std::string& path, Builder builder) {
    // Refused here because an empty std::function would throw only when called, far from the
    // faulty registration.
    if (!builder) {
        throw ArgumentNullException("TemplateRegistry.Register: the builder for \"" + path + "\" is empty");
    }
    builders_[path] = std::move(builder);
}

GameObject* TemplateRegistry::Instantiate(const std::string& path, Transform* parent) const {
    auto it = builders_.find(path);
    if (it == builders_.end()) {
        Console::Error("TemplateRegistry: no template at \"" + path + "\"");
        return nullptr;
    }
    return it->second(parent);
}

}  // namespace Tovu::Engine
