/*
 * Gives both outcomes of a picture load the same callback, so that a failed download shows the
 * portrait again and still resolves the promise.
 */
#include "covel/views/AttackerView.h"

#include "core/images/ImageExtensions.h"

namespace Tovu::Covel {

Engine::Promise<> AttackerView::Load(const std::string& url) {
    if (cg) {
        cg->set_alpha(0);
    }
    Engine::Ref<AttackerView> self(this);
    auto show = [self] {
        if (AttackerView* me = self.Get(); me && me->cg) {
            me->cg->set_alpha(1);
        }
    };
    // Without an image there is nothing to wait for, but the alpha of 0 set above must be undone.
    if (!profilePic) {
        show();
        return Engine::Promise<>::Resolved();
    }
    return Extensions::ImageExtensions::LoadWithoutFade(profilePic.Get(), url)
        .Then(show, [show](const std::exception_ptr&) { show(); });
}

}  // namespace Tovu::Covel
