#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "core/popups/BasePromisePopup.h"
#include "engine/scene/GameObject.h"

namespace Tovu::UI {

// The full name of a popup class as the popup table writes it: namespaces and class joined by points
// ("Tovu.UI.QuitDialog").
std::string PopupTypeName(const std::type_info& type);

// How the popup service recognises a popup class: its full name and a lookup of it on a template's root.
struct PopupType {
    std::string fullName;
    std::function<Core::BasePromisePopup*(Engine::GameObject&)> find;

    template <class T>
    static PopupType Of() {
        static_assert(std::is_base_of_v<Core::BasePromisePopup, T>,
                      "a popup class derives from a popup base");
        return PopupType{PopupTypeName(typeid(T)), [](Engine::GameObject& root) -> Core::BasePromisePopup* {
                             return root.GetComponent<T>();
                         }};
    }
};

}  // namespace Tovu::UI
