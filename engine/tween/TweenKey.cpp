/*
 * Renders a key for log lines; the quotes make an empty text key show as "" and so differ from
 * (none).
 */
#include "engine/tween/TweenKey.h"

#include <cstdio>

namespace Tovu::Engine {

std::string TweenKey::ToString() const {
    switch (kind_) {
        case Kind::None:
            return "(none)";
        case Kind::Text:
            return "\"" + text_ + "\"";
        case Kind::Address: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "@%p", address_);
            return buf;
        }
    }
    return {};
}

}  // namespace Tovu::Engine
