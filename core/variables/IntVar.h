#pragma once

#include "core/variables/VarType.h"

namespace Tovu::Core {

extern template class VarType<int>;

// A 32-bit integer asset.
class IntVar : public VarType<int> {
public:
    using VarType::VarType;

    // value = v, then Save(). No notification.
    void SetAndSave(int v);
    // value += amount, without bounds (wrapping at the ends of the range); then Notify() when asked.
    void Add(int amount, bool notify);
};

}  // namespace Tovu::Core
