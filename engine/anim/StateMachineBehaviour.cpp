/*
 * Keeps one process-wide table of factories by type name, so behaviours can be made from names
 * found in data. Registration has to come before creation, since CreateType gives null for a name
 * the table lacks.
 */
#include "engine/anim/StateMachineBehaviour.h"

#include <unordered_map>

#include "engine/base/Exception.h"

namespace Tovu::Engine {

namespace {
std::unordered_map<std::string, StateMachineBehaviour::Factory>& Types() {
    // Built on first use, so a registration made during static initialisation finds a live table.
    static std::unordered_map<std::string, StateMachineBehaviour::Factory> types;
    return types;
}
}  // namespace

void StateMachineBehaviour::RegisterType(const std::string& typeName, Factory factory) {
    if (typeName.empty()) {
        throw ArgumentException("StateMachineBehaviour.RegisterType: the type name is empty");
    }
    if (!factory) {
        throw ArgumentNullException("StateMachineBehaviour.RegisterType: the factory for \"" + typeName +
                                    "\" is empty");
    }
    // A second registration under the same name replaces the first.
    Types()[typeName] = std::move(factory);
}

bool StateMachineBehaviour::IsTypeRegistered(const std::string& typeName) {
    return Types().count(typeName) > 0;
}

void StateMachineBehaviour::UnregisterType(const std::string& typeName) {
    Types().erase(typeName);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::CreateType(const std::string& typeName,
                                                                         const JsonValue& settings) {
    auto it = Types().find(typeName);
    if (it == Types().end()) {
        return nullptr;
    }
    // Run from a copy: a factory that registers or unregisters types could otherwise destroy
    // itself mid-call.
    Factory factory = it->second;
    return factory(settings);
}

}  // namespace Tovu::Engine
