#pragma once

#include <string>

namespace Tovu::Covel {

// What the covel service asks to be shown when a covel's rewards wait for their claim: one of the collect
// popups (which belong to the rewards side of the game) with its texts and extras. The opener the
// composition root gives the service turns it into that popup's own data.
struct CovelCollectPopupData {
    enum class Kind {
        // The plain tap-to-collect popup.
        TapToCollect,
        // Its super-covel variant, which adds `extraGraphics`.
        SuperNewCovelRewards,
    };

    Kind kind = Kind::TapToCollect;
    // The claim source whose waiting rewards the popup shows and claims.
    std::string claimableSource;
    // Empty: the popup keeps its own title.
    std::string title;
    // Empty: no subtitle.
    std::string subtitle;
    // Empty: no ribbon under the title.
    std::string ribbonSubtitle;
    // An object-template path; empty: none.
    std::string extraGraphics;
    bool showCollectTargets = false;
    bool showConfetti = true;

    bool operator==(const CovelCollectPopupData&) const = default;
};

}  // namespace Tovu::Covel
