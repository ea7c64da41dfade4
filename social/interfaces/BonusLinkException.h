#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Exception.h"

namespace Tovu::Campaigns::Exception {

// A bonus-link claim that gave no rewards, with the reason as a code.
class BonusLinkException : public Engine::Exception {
public:
    static constexpr std::int32_t AlreadyClaimedErrorCode = 4000;
    static constexpr std::int32_t NoCampaignErrorCode = 4001;
    static constexpr std::int32_t ExpiredErrorCode = 4002;

    explicit BonusLinkException(std::int32_t errorCode)
        : Engine::Exception("Bonus link failed with " + std::to_string(errorCode)), ErrorCode(errorCode) {}
    std::string TypeName() const override { return "BonusLinkException"; }

    std::int32_t ErrorCode;
};

}  // namespace Tovu::Campaigns::Exception
