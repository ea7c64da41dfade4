#pragma once

#include <memory>
#include <vector>

#include "engine/data/Texture2D.h"

namespace Tovu::Core::Utils {

class TextureUtils {
public:
    TextureUtils() = delete;

    // One texture with the given ones stacked top-down in list order (a reel strip from its symbols): as
    // wide as the first, as high as all together; the first takes the top rows, each next one lies directly
    // below the one before. A narrower texture fills its own width from the left edge, the rest of its rows
    // staying transparent. Null, after an error line, for an empty list, a null texture, one whose pixels do
    // not match its size, one wider than the first, or a strip too large to make. The strip is made of the
    // textures as they are at the first read of its pixels, and reads theirs only then: pictures not yet
    // decoded stay so until the strip is drawn.
    static std::shared_ptr<Engine::Texture2D> CombineToVerticalStrip(
        const std::vector<std::shared_ptr<Engine::Texture2D>>& textures);
};

}  // namespace Tovu::Core::Utils
