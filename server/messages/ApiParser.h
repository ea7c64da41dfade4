#pragma once

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "engine/data/Json.h"
#include "server/data/ClaimedReward.h"

namespace Tovu::Services::API {

// The JSON reader and writer of the game server's messages. Reading follows the record mapping rules
// (members matched exactly, then without regard to case; undeclared members ignored; a null leaves the
// default) with the record types of RegisterRecordTypes: a reward of an unknown type is left out of its
// array, and a claimed reward whose reward is missing or left out is left out of its list, each with a
// warning. Writing is compact, in declaration order, and leaves null members out.
class ApiParser {
public:
    ApiParser() = delete;

    // The record T read from a reply's text. Throws Engine::JsonParseError when the text is not JSON, is not
    // an object, or a member does not fit its record.
    template <class T>
    static T Parse(std::string_view text);

    // Compact JSON text of a request record.
    template <class T>
    static std::string ToJson(const T& record) {
        return Engine::ToJsonText(record);
    }

    // Registers the record types once per process (RegisterRecordTypes).
    static void EnsureRecordTypesRegistered();
    // Logs the warning for one claimed reward left out.
    static void WarnClaimWithoutReward(const std::string& source);
};

namespace Detail {

template <class T>
inline constexpr bool kMayHoldClaims =
    Engine::Detail::JsonRecordType<T> || Engine::Detail::IsOptional<T>::value ||
    Engine::Detail::IsVector<T>::value || Engine::Detail::IsStringMap<T>::value;

// Removes the claimed rewards without a reward from every ClaimedReward list inside `value`. Records behind
// polymorphic pointers hold no such lists and are not visited.
template <class T>
void DropClaimsWithoutReward(T& value) {
    using namespace Engine::Detail;
    if constexpr (IsOptional<T>::value) {
        if (value) {
            DropClaimsWithoutReward(*value);
        }
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        if constexpr (std::is_same_v<E, Rewards::ClaimedReward>) {
            std::erase_if(value, [](const Rewards::ClaimedReward& claimed) {
                if (claimed.reward) {
                    return false;
                }
                ApiParser::WarnClaimWithoutReward(claimed.source);
                return true;
            });
        } else if constexpr (kMayHoldClaims<E>) {
            for (auto& item : value) {
                DropClaimsWithoutReward(item);
            }
        }
    } else if constexpr (IsStringMap<T>::value) {
        if constexpr (kMayHoldClaims<typename T::mapped_type>) {
            for (auto& entry : value) {
                DropClaimsWithoutReward(entry.second);
            }
        }
    } else if constexpr (JsonRecordType<T>) {
        std::apply(
            [&](const auto&... field) {
                (
                    [&] {
                        auto& member = value.*(field.member);
                        if constexpr (kMayHoldClaims<std::remove_cvref_t<decltype(member)>>) {
                            DropClaimsWithoutReward(member);
                        }
                    }(),
                    ...);
            },
            FieldsOf<T>());
    }
}

}  // namespace Detail

template <class T>
T ApiParser::Parse(std::string_view text) {
    EnsureRecordTypesRegistered();
    T record = Engine::FromJsonText<T>(text);
    Detail::DropClaimsWithoutReward(record);
    return record;
}

}  // namespace Tovu::Services::API
