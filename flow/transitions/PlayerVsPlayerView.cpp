/*
 * Fills the view in two steps: Set writes the names at once but only stores the picture addresses,
 * and OnEnable starts the loads from them. A Set on a view that is already enabled changes no
 * picture until the next enable.
 */
#include "flow/transitions/PlayerVsPlayerView.h"

#include "core/images/ImageExtensions.h"
#include "server/dictionary/RTLNameFix.h"

namespace Tovu::Transitions {

namespace {
void ShowName(const Engine::Ref<Engine::Text>& label, const std::string& name) {
    if (Engine::Text* text = label.Get()) {
        text->set_text(Dictionary::RTLNameFix::ApplyRTLFixIfNeeded(name));
    }
}

void LoadPicture(const Engine::Ref<Engine::Image>& image, const std::string& url) {
    // An unassigned image is skipped as well, so a view may have just one picture.
    if (url.empty() || !image) {
        return;
    }
    Extensions::ImageExtensions::Load(image.Get(), url).Done();
}
}  // namespace

void PlayerVsPlayerView::Set(const TransitionData& transitionData) {
    playerAUrl = transitionData.playerAUrl;
    playerBUrl = transitionData.playerBUrl;
    ShowName(playerAName, transitionData.playerAName);
    ShowName(playerBName, transitionData.playerBName);
}

void PlayerVsPlayerView::OnEnable() {
    LoadPicture(playerA, playerAUrl);
    LoadPicture(playerB, playerBUrl);
}

}  // namespace Tovu::Transitions
