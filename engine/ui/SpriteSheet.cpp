/*
 * Looks up sprites inside a sheet and keeps the process-wide registry of sheets. Searches by name
 * go through IndexOf and then At, so a failed search and a bad index both end as null. The
 * registry holds shared ownership of its sheets, and the default is a separate pointer beside the
 * name map.
 */
#include "engine/ui/SpriteSheet.h"

#include <unordered_map>

#include "engine/base/Exception.h"

namespace Tovu::Engine {

namespace {
struct Registry {
    std::unordered_map<std::string, std::shared_ptr<SpriteSheet>> byName;
    std::shared_ptr<SpriteSheet> defaultSheet;
};

Registry& Sheets() {
    // Built on first use, so code that runs during static initialization can already register
    // sheets.
    static Registry registry;
    return registry;
}
}  // namespace

SpriteSheet::SpriteSheet(std::string name, std::vector<std::shared_ptr<Sprite>> sprites)
    : Object(std::move(name)), sprites_(std::move(sprites)) {}

std::shared_ptr<Sprite> SpriteSheet::At(int index) const {
    if (index < 0 || index >= static_cast<int>(sprites_.size())) {
        return nullptr;
    }
    return sprites_[static_cast<std::size_t>(index)];
}

int SpriteSheet::IndexOf(const std::string& spriteName) const {
    for (std::size_t i = 0; i < sprites_.size(); ++i) {
        // Add accepts null entries, so they are skipped here; they still take up an index.
        if (sprites_[i] && sprites_[i]->name() == spriteName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::shared_ptr<Sprite> SpriteSheet::Find(const std::string& spriteName) const {
    return At(IndexOf(spriteName));
}

void SpriteSheet::Register(std::shared_ptr<SpriteSheet> sheet) {
    if (!sheet) {
        throw ArgumentNullException("SpriteSheet.Register: no sheet");
    }
    auto& r = Sheets();
    if (!r.defaultSheet) {
        r.defaultSheet = sheet;
    }
    // The key is read from sheet before the assignment empties it, because std::move alone is only
    // a cast. Replacing a name leaves defaultSheet as it was.
    r.byName[sheet->name()] = std::move(sheet);
}

std::shared_ptr<SpriteSheet> SpriteSheet::Named(const std::string& name) {
    auto& r = Sheets();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

void SpriteSheet::SetDefault(std::shared_ptr<SpriteSheet> sheet) {
    Sheets().defaultSheet = std::move(sheet);
}

std::shared_ptr<SpriteSheet> SpriteSheet::Default() {
    return Sheets().defaultSheet;
}

void SpriteSheet::ClearRegistry() {
    Sheets() = Registry{};
}

}  // namespace Tovu::Engine
