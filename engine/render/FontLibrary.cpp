/*
 * Turns a family name, style and pixel size into an open SDL_ttf font, cached by file path, style
 * and size. Get resolves the name to a family and then to a file, and looks in the cache before
 * opening anything. The cache owns the fonts, so a returned pointer dies when the cache is
 * emptied, which RegisterFamily, a full cache and the destructor all do.
 */
#include "engine/render/FontLibrary.h"

#include <algorithm>

#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {
// Open fonts kept before the least useful are closed: text effects that scale glyphs ask for many sizes.
constexpr std::size_t kMaxOpenFonts = 48;
}  // namespace

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() {
    const std::string dir = kFontDirectory;
    RegisterFamily("", dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf");
    RegisterFamily("DejaVuSans", dir + "DejaVuSans.ttf", dir + "DejaVuSans-Bold.ttf");
    RegisterFamily("DejaVuSansMono", dir + "DejaVuSansMono.ttf", dir + "DejaVuSansMono-Bold.ttf");
    RegisterFamily("DejaVuSerif", dir + "DejaVuSerif.ttf", dir + "DejaVuSerif-Bold.ttf");
    // The registrations above can precede this because the cache is still empty, so their CloseAll
    // calls nothing in SDL_ttf. On failure ttfStarted_ stays false and Get answers null.
    if (TTF_Init() == 0) {
        ttfStarted_ = true;
    } else {
        Console::Error(std::string("Fonts: SDL_ttf could not start: ") + TTF_GetError());
    }
}

FontLibrary::~FontLibrary() {
    // Fonts have to be closed while SDL_ttf is still running, so before TTF_Quit.
    CloseAll();
    if (ttfStarted_) {
        TTF_Quit();
    }
}

void FontLibrary::CloseAll() {
    for (auto& [key, font] : open_) {
        if (font) {
            TTF_CloseFont(font);
        }
    }
    open_.clear();
}

void FontLibrary::RegisterFamily(const std::string& name, std::string regularPath, std::string boldPath) {
    CloseAll();
    families_[name] = Family{std::move(regularPath), std::move(boldPath)};
}

bool FontLibrary::HasFamily(std::string_view name) const {
    return families_.find(name) != families_.end();
}

const FontLibrary::Family& FontLibrary::FamilyFor(std::string_view name) {
    auto it = families_.find(name);
    if (it != families_.end()) {
        return it->second;
    }
    if (warned_.find(name) == warned_.end()) {
        warned_.emplace(std::string(name), true);
        Console::Warning("Fonts: no font family \"" + std::string(name) + "\"; the default font draws it");
    }
    // The constructor registers "", so this lookup has an entry to find.
    return families_.at("");
}

TTF_Font* FontLibrary::Get(std::string_view familyName, bool bold, bool italic, int pixelSize) {
    if (!ttfStarted_) {
        return nullptr;
    }
    // Clamped before the key is built, so 600 and 900 share the one entry for 512.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    const Family& family = FamilyFor(familyName);
    // Families resolve to their file, so an unknown family shares the default's open fonts.
    const bool boldFile = bold && !family.bold.empty();
    const std::string& path = boldFile ? family.bold : family.regular;
    Key key{path, bold, italic, pixelSize};
    if (auto it = open_.find(key); it != open_.end()) {
        return it->second;
    }
    // Entries for failed opens count too. With 48 held, a new key closes them all before its own
    // font opens.
    if (open_.size() >= kMaxOpenFonts) {
        CloseAll();
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (warned_.find(path) == warned_.end()) {
            warned_.emplace(path, true);
            Console::Error("Fonts: the font file \"" + path + "\" does not open: " + TTF_GetError());
        }
    } else {
        int style = TTF_STYLE_NORMAL;
        if (bold && !boldFile) {
            style |= TTF_STYLE_BOLD;
        }
        if (italic) {
            style |= TTF_STYLE_ITALIC;
        }
        TTF_SetFontStyle(font, style);
        TTF_SetFontKerning(font, 0);
    }
    // A null is stored as well, so a file that failed is not tried again until CloseAll.
    open_[key] = font;
    return font;
}

bool FontLibrary::available() {
    return Get("", false, false, 16) != nullptr;
}

}  // namespace Tovu::Engine
