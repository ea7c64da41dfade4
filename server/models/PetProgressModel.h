/*
 * The inline readings are worked out from the held value on each call, so they need no refresh
 * when it changes.
 */
#pragma once

#include <string>
#include "core/extensions/GeneralExtensions.h"
#include "core/variables/VarType.h"
#include "server/data/PetProgressData.h"

namespace Tovu::User {

// A pet meter with its super mode.
class PetProgressModel : public Core::VarType<Data::PetProgressData> {
public:
    using VarType::VarType;

    // Negative once progress passes the maximum: 10 - 12 gives -2.
    int AmountToMax() const { return value.maxProgress - value.currentProgress; }
    float ProgressRatio() const {
        // The guard avoids a division by zero; the ratio has no upper cap, so 12 of 10 gives 1.2.
        return value.maxProgress <= 0
                   ? 0.f
                   : static_cast<float>(value.currentProgress) / static_cast<float>(value.maxProgress);
    }
    bool IsMax() const { return value.currentProgress >= value.maxProgress; }
    bool IsSuper() const;
    bool HasSuperModeFinished() const;
    Extensions::GeneralExtensions::TimeSpan TimeLeft() const;
    const std::string& SuperEndDate() const { return value.superEndDate; }
    bool HasExcessProgress() const { return value.excessProgress > 0; }
};

}  // namespace Tovu::User
