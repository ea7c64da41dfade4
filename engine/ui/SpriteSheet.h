#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Object.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Engine {

// A named set of sprites that texts place inline with `<sprite=N>`, `<sprite name="x">` or
// `<sprite="sheet" index=N>`. Sheets are found by name in a process-wide list; one of them is the default
// sheet that a tag without a sheet name uses. Main thread only.
class SpriteSheet : public Object {
public:
    explicit SpriteSheet(std::string name, std::vector<std::shared_ptr<Sprite>> sprites = {});

    const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
    void Add(std::shared_ptr<Sprite> sprite) { sprites_.push_back(std::move(sprite)); }
    // Null when out of range.
    std::shared_ptr<Sprite> At(int index) const;
    // The first sprite of that name, or null.
    std::shared_ptr<Sprite> Find(const std::string& spriteName) const;
    int IndexOf(const std::string& spriteName) const;

    // The process-wide list. Registering a name again replaces the sheet; the first sheet registered
    // becomes the default unless one is set.
    static void Register(std::shared_ptr<SpriteSheet> sheet);
    static std::shared_ptr<SpriteSheet> Named(const std::string& name);
    static void SetDefault(std::shared_ptr<SpriteSheet> sheet);
    static std::shared_ptr<SpriteSheet> Default();
    static void ClearRegistry();

private:
    std::vector<std::shared_ptr<Sprite>> sprites_;
};

}  // namespace Tovu::Engine
