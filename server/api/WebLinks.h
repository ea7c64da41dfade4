#pragma once

#include <memory>
#include <string>

#include "core/variables/StringVar.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"

namespace Tovu::Services::API {

// The addresses of the game's own pages: its social pages, the terms, the privacy policy and the support
// page. A data asset loaded from the built-in resources at Path; each address is text in the file:
//
//   resources/WebLinks.json:
//   {"$type": "WebLinks", "facebook": "https://...", "instagram": "https://...", "twitter": "https://...",
//    "terms": "https://...", "privacyPolicy": "https://...", "support": "https://..."}
class WebLinks : public Engine::Object {
public:
    static constexpr const char* Path = "WebLinks";
    static constexpr const char* kTypeName = "WebLinks";

    std::shared_ptr<Core::StringVar> facebook = std::make_shared<Core::StringVar>();
    std::shared_ptr<Core::StringVar> instagram = std::make_shared<Core::StringVar>();
    std::shared_ptr<Core::StringVar> twitter = std::make_shared<Core::StringVar>();
    std::shared_ptr<Core::StringVar> terms = std::make_shared<Core::StringVar>();
    std::shared_ptr<Core::StringVar> privacyPolicy = std::make_shared<Core::StringVar>();
    std::shared_ptr<Core::StringVar> support = std::make_shared<Core::StringVar>();

    // The asset at Path (its kind registered first); null, with the database's log line, when it is missing.
    static std::shared_ptr<WebLinks> Load();
};

// Makes the "WebLinks" kind of asset known to the AssetDatabase. Calling again changes nothing.
void RegisterWebLinksAssetType(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Services::API
