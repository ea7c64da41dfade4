/*
 * Passes the view's image and address to ImageExtensions::Load, with a null fallback texture when
 * no placeholder is set, and logs a rejected load.
 */
#include "core/images/RemoteImageView.h"

#include "core/images/ImageExtensions.h"
#include "core/logger/TovuLogger.h"

namespace Tovu::Core::UI {

void RemoteImageView::Load(const std::string& url) {
    Extensions::ImageExtensions::Load(img.Get(), url, placeholder ? placeholder->texture() : nullptr)
        .Catch([](const std::exception_ptr& e) { Logger::TovuLogger::Error(e); })
        .Done();
}

}  // namespace Tovu::Core::UI
