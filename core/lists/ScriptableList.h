#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/lists/IIdentifiable.h"
#include "engine/base/Exception.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"

namespace Tovu::Core {

namespace Detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace Detail

// A data asset holding an authored list of items (text presets, side-menu commands, sound entries ...),
// looked up by position or by the item's Id. Items are records held by value, or shared_ptr to records when
// the list is polymorphic. Read-only at run time; main thread only.
//
// Resource file: {"$type": "SoundList", "items": [ ... ]}; register concrete lists with RegisterListType.
template <class T>
class ScriptableList : public Engine::Object {
public:
    using Item = T;
    // What the id lookup gives: the shared_ptr itself for pointer items, a pointer into the list otherwise;
    // null when nothing matches.
    using Found = std::conditional_t<Detail::IsSharedPtr<T>::value, T, const T*>;

    std::vector<T> items;

    // The item at `index`; ArgumentOutOfRangeException outside [0, Count()).
    const T& operator[](int index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= items.size()) {
            throw Engine::ArgumentOutOfRangeException(
                "Index was out of range. Must be non-negative and less than the size of the collection. "
                "(Parameter 'index')");
        }
        return items[static_cast<std::size_t>(index)];
    }

    // The first item, in list order, whose Id equals `id` exactly; null when none does.
    Found operator[](std::string_view id) const {
        for (const T& item : items) {
            if constexpr (Detail::IsSharedPtr<T>::value) {
                static_assert(std::is_base_of_v<IIdentifiable, typename T::element_type>,
                              "looking items up by id needs IIdentifiable items");
                if (item && item->Id() == id) {
                    return item;
                }
            } else {
                static_assert(std::is_base_of_v<IIdentifiable, T>,
                              "looking items up by id needs IIdentifiable items");
                if (item.Id() == id) {
                    return &item;
                }
            }
        }
        return nullptr;
    }
    Found operator[](const char* id) const { return (*this)[std::string_view(id)]; }
    Found operator[](const std::string& id) const { return (*this)[std::string_view(id)]; }

    int Count() const { return static_cast<int>(items.size()); }

    TOVU_JSON_RECORD(ScriptableList, (items))
};

// Makes the list class L (derived from a ScriptableList<T>) known to the AssetDatabase under `typeName`.
template <class L>
void RegisterListType(Engine::AssetTypeRegistry& registry, const std::string& typeName) {
    using Base = ScriptableList<typename L::Item>;
    static_assert(std::is_base_of_v<Base, L>, "a list asset derives from ScriptableList<T>");
    registry.Register(
        typeName, [] { return std::make_shared<L>(); },
        [](Engine::Object& asset, const Engine::JsonValue& json) {
            Engine::ReadJson(json, static_cast<Base&>(static_cast<L&>(asset)));
        });
}

}  // namespace Tovu::Core
