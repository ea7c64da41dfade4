/*
 * Builds the texts that name listeners and types in warnings and errors, outside the listener
 * template, so that its header needs neither the logger nor TypeUtils.
 */
#include "core/events/GameEventArgListener.h"

#include "core/logger/TovuLogger.h"
#include "core/types/TypeUtils.h"
#include "engine/scene/GameObject.h"

namespace Tovu::Core::Events::Detail {

std::string ComponentText(const Engine::Component& component) {
    const Engine::GameObject* object = component.gameObject();
    // typeid of the reference gives the class of the actual object, so a GameEventBoolListener is
    // named as such and not as Component.
    return (object != nullptr ? object->name() : std::string()) + " (" +
           TypeUtils::FullName(typeid(component)) + ")";
}

std::string TypeText(const std::type_info& type) {
    return TypeUtils::FullName(type);
}

void ReportWrongArgType(const std::string& listener, const std::string& argType,
                        const std::string& expected) {
    // For a null argument argType is empty, which leaves two spaces before "instead".
    Logger::TovuLogger::Error(listener + " event raised with wrong arg type - " + argType + " instead of " +
                              expected);
}

}  // namespace Tovu::Core::Events::Detail
