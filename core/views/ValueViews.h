#pragma once

#include <cstdint>
#include <string>

#include "core/variables/BoolVar.h"
#include "core/variables/FloatVar.h"
#include "core/variables/IntVar.h"
#include "core/variables/LongVar.h"
#include "core/variables/StringVar.h"
#include "core/views/DataTextView.h"

namespace Tovu::Core::UI {

// Without a format: decimal digits with a minus sign when negative.
class IntView : public DataTextView<IntVar, int> {};
class LongView : public DataTextView<LongVar, std::int64_t> {};
// Without a format: the float's shortest exact text ("1.5", "1E+20").
class FloatView : public DataTextView<FloatVar, float> {};
// Without a format: "True" or "False".
class BoolView : public DataTextView<BoolVar, bool> {};
// Without a format: the text itself.
class StringView : public DataTextView<StringVar, std::string> {};

}  // namespace Tovu::Core::UI
