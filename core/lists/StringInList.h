#pragma once

#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/types/TypeUtils.h"

namespace Tovu::Core {

// The values a text field may hold, usually the constants of a class such as UIActionType:
//
//     struct UIAction {
//         std::string type;
//         static const StringInList& typeValues();  // StringInList::Of<UIActionType>()
//     };
//
// Authoring tools and content checks read the list; the running game never evaluates it.
class StringInList {
public:
    // A static function returning the allowed texts.
    using GetStringList = std::vector<std::string> (*)();

    explicit StringInList(std::vector<std::string> list) : list_(std::move(list)) {}
    // The texts the function returns; nothing for a null function.
    explicit StringInList(GetStringList method);

    // The constants of T (TypeUtils::GetConstFields). A class that lists none gets an error entry on the
    // engine console, "StringInList: can't find any const fields for type <name>", and an empty list.
    template <class T>
    static StringInList Of() {
        StringInList annotation(TypeUtils::GetConstFields<T>());
        if (annotation.list_.empty()) {
            ReportNoConstants(TypeUtils::FullName(typeid(T)));
        }
        return annotation;
    }

    const std::vector<std::string>& List() const { return list_; }
    void SetList(std::vector<std::string> list) { list_ = std::move(list); }

    // Whether `value` is one of the allowed texts (exact comparison).
    bool Contains(std::string_view value) const;

private:
    static void ReportNoConstants(const std::string& typeName);

    std::vector<std::string> list_;
};

}  // namespace Tovu::Core
