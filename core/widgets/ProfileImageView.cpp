/*
 * Starts the picture's load on enable; Done passes a rejection on to the unhandled-promise
 * handling.
 */
#include "core/widgets/ProfileImageView.h"

#include "core/images/ImageExtensions.h"
#include "engine/ui/Image.h"

namespace Tovu::UI {

void ProfileImageView::OnEnable() {
    Extensions::ImageExtensions::LoadWithoutFade(GetComponent<Engine::Image>(), profileImageURL->value)
        .Done();
}

}  // namespace Tovu::UI
