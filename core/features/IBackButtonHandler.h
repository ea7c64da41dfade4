#pragma once

namespace Tovu::Managers {

// A screen that answers the back key itself (the map screen, through its container).
class IBackButtonHandler {
public:
    virtual ~IBackButtonHandler() = default;

    // True when the back key was consumed.
    virtual bool HandleBackButton() = 0;
};

}  // namespace Tovu::Managers
