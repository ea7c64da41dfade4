/*
 * Reads the game's page addresses from a JSON asset into the string variables of a WebLinks. Load
 * registers the kind before asking the database for the asset, since the factory and reader
 * registered here are what turn the file into an object. The reader passes each address to
 * ReadAddress, which decides what counts as absent and what as bad.
 */
#include "server/api/WebLinks.h"

#include "engine/data/AssetDatabase.h"
#include "engine/data/Json.h"
#include "engine/data/JsonParseError.h"

namespace Tovu::Services::API {

namespace {

// A missing or null member leaves the address empty; anything but text is bad data.
void ReadAddress(const Engine::JsonValue& json, const char* member, Core::StringVar& into) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, member);
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (!value->is_string()) {
        throw Engine::JsonParseError(member, "expected an address as text");
    }
    into.value = value->get<std::string>();
    // The loaded address becomes the variable's default as well as its current value.
    into.defaultValue = into.value;
}

}  // namespace

std::shared_ptr<WebLinks> WebLinks::Load() {
    RegisterWebLinksAssetType();
    return Engine::AssetDatabase::Shared().Load<WebLinks>(Path);
}

void RegisterWebLinksAssetType(Engine::AssetTypeRegistry& registry) {
    // Load comes through here every time, so a second registration has to be skipped.
    if (registry.Has(WebLinks::kTypeName)) {
        return;
    }
    registry.Register(
        WebLinks::kTypeName, [] { return std::make_shared<WebLinks>(); },
        [](Engine::Object& asset, const Engine::JsonValue& json) {
            auto& links = static_cast<WebLinks&>(asset);
            ReadAddress(json, "facebook", *links.facebook);
            ReadAddress(json, "instagram", *links.instagram);
            ReadAddress(json, "twitter", *links.twitter);
            ReadAddress(json, "terms", *links.terms);
            ReadAddress(json, "privacyPolicy", *links.privacyPolicy);
            ReadAddress(json, "support", *links.support);
        });
}

}  // namespace Tovu::Services::API
