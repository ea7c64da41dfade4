#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <SDL_ttf.h>

namespace Tovu::Engine {

// The fonts text is drawn and measured with, opened with SDL2_ttf: families by name, each a regular and
// (optionally) a bold TrueType file. "" is the default family, DejaVu Sans; "DejaVuSans", "DejaVuSansMono"
// and "DejaVuSerif" are known too. An unknown family draws with the default one (one warning per name).
// Italic (and bold for a family without a bold file) is slanted (emboldened) by the library.
// Render-layer only (SDL types); main thread only.
class FontLibrary {
public:
    static constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/dejavu/";
    static constexpr int kMinPixelSize = 1;
    static constexpr int kMaxPixelSize = 512;

    static FontLibrary& Shared();

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Adds or replaces a family; its open fonts are closed.
    void RegisterFamily(const std::string& name, std::string regularPath, std::string boldPath = {});
    bool HasFamily(std::string_view name) const;

    // The font at `pixelSize` (clamped into kMinPixelSize..kMaxPixelSize), opened on first use; null when
    // its file does not open (one error per file). The pointer stays valid until the next Get or
    // RegisterFamily: use it at once.
    TTF_Font* Get(std::string_view family, bool bold, bool italic, int pixelSize);
    // Whether the default family's regular file opens.
    bool available();

private:
    struct Family {
        std::string regular;
        std::string bold;
    };
    using Key = std::tuple<std::string, bool, bool, int>;

    const Family& FamilyFor(std::string_view name);
    void CloseAll();

    std::map<std::string, Family, std::less<>> families_;
    std::map<Key, TTF_Font*> open_;
    std::map<std::string, bool, std::less<>> warned_;
    bool ttfStarted_ = false;
};

}  // namespace Tovu::Engine
