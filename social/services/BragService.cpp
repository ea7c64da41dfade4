/*
 * Turns a finished attack, raid, covel or after-party into a share. Each public method sets
 * bragType, looks up its header and body texts, fills in the names and passes the result to Brag.
 * Brag stores it in lastShare_, asks the referrer service for a link and maps the outcome to the
 * returned promise. Both members are overwritten by the next brag, even if an earlier link is
 * still pending.
 */
#include "social/services/BragService.h"

#include <exception>
#include <memory>
#include <utility>

#include "core/logger/TovuLogger.h"
#include "core/services/ServiceLocator.h"
#include "core/views/CompositeFormat.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetReference.h"
#include "server/config/IConfigService.h"
#include "social/interfaces/IReferrerService.h"

namespace Tovu::Social {

using Core::Logger::TovuLogger;

namespace {

// The unchecked cast relies on this reader being registered together with the factory that makes a
// BragService.
void ReadBragAsset(Engine::Object& asset, const Engine::JsonValue& json) {
    auto& service = static_cast<BragService&>(asset);
    service.dictionaryConfig =
        Engine::AssetReference::Read<Dictionary::DictionaryConfig>(json, "dictionaryConfig");
}

// Names fill the placeholders by position: "{0} raided {1}" with Ann and Bob gives "Ann raided
// Bob".
std::string Format(const std::string& format, const std::vector<std::string>& names) {
    std::vector<Core::FormatArgument> arguments;
    for (const auto& name : names) {
        arguments.push_back(Core::FormatArgument::Of(name));
    }
    // Texts come from remote configuration: a bad item shows the raw text rather than failing the brag.
    return Core::TryFormatComposite(format, arguments);
}

}  // namespace

void RegisterBragAssetTypes(Engine::AssetTypeRegistry& registry) {
    // The kinds are checked one by one, so a registry that already has the text table still gets
    // the brag service.
    if (!registry.Has("DictionaryConfig")) {
        Dictionary::DictionaryConfig::RegisterAssetType(registry);
    }
    if (!registry.Has(BragService::kTypeName)) {
        registry.Register(
            BragService::kTypeName, [] { return std::make_shared<BragService>(); }, ReadBragAsset);
    }
}

std::shared_ptr<BragService> BragService::Load() {
    RegisterBragAssetTypes();
    return Engine::AssetDatabase::Shared().Load<BragService>(Path);
}

const char* BragService::BragTypeName(BragType type) {
    switch (type) {
        case BragType::Loot:
            return "Loot";
        case BragType::Attack:
            return "Attack";
        case BragType::CovelComplete:
            return "CovelComplete";
        case BragType::AfterParty:
            return "AfterParty";
    }
    // Reached only by a value outside the enum. With no default label, a compiler can warn when a
    // new kind lacks a case.
    return "";
}

// A missing table and a missing key both give an empty text, so the brag goes on without it.
std::string BragService::Text(const char* key) const {
    if (!dictionaryConfig) {
        return {};
    }
    return dictionaryConfig->GetValue(kTextsContext, key).value_or(std::string());
}

Engine::Promise<> BragService::BragAttack(const std::string& userName, const std::string& targetName) {
    bragType = BragType::Attack;
    return Brag(BragAttackLinkKey, BragAttackLocation, Text("brag_attack_header"),
                Format(Text("brag_attack_body"), {userName, targetName}));
}

Engine::Promise<> BragService::BragLoot(const std::string& userName, const std::string& targetName) {
    bragType = BragType::Loot;
    return Brag(BragLootLinkKey, BragLootLocation, Text("brag_loot_header"),
                Format(Text("brag_loot_body"), {userName, targetName}));
}

Engine::Promise<> BragService::BragCovelComplete(const std::string& userName) {
    bragType = BragType::CovelComplete;
    return Brag(BragCovelCompleteLinkKey, BragCovelCompleteLocation, Text("brag_covel_header"),
                Format(Text("brag_covel_body"), {userName}));
}

Engine::Promise<> BragService::BragAfterParty(const std::string& displayName) {
    bragType = BragType::AfterParty;
    return Brag(BragAfterPartyLinkKey, BragAfterPartyLocation, Text("brag_afterparty_header"),
                Format(Text("brag_afterparty_body"), {displayName}));
}

Engine::Promise<> BragService::Brag(const char* bragKey, const char* location, std::string subject,
                                    std::string text) {
    // Remote configuration is optional: without it the page address is empty and the link is still
    // asked for.
    const auto config = Services::ServiceLocator::TryGetS<Services::IConfigService>();
    lastShare_ = Share{std::move(subject), std::move(text),
                       config ? config->GetStringValue(bragKey) : std::string(), location};
    std::shared_ptr<Services::IReferrerService> referrer;
    Engine::Promise<std::string> link;
    // A throw from Require becomes a rejected promise, so a missing referrer takes the same
    // failure path below as a failed link instead of escaping to the caller.
    try {
        referrer = Services::ServiceLocator::Require<Services::IReferrerService>("referrer service");
    } catch (...) {
        link = Engine::Promise<std::string>::Rejected(std::current_exception());
    }
    if (referrer) {
        link = referrer->GenerateBragLink(lastShare_.pageUrl, lastShare_.location);
    }

    // Both handlers are given to one Then, so the second sees only a failure of the link itself,
    // not the rejection the first one returns.
    return link.Then(
        [](const std::string& made) -> Engine::Promise<> {
            TovuLogger::Log("Sharing - " + made);
            // The share text would be the body, a line break and the link, under the subject; the
            // "brag_posted" report follows the sheet's answer.
            return Engine::Promise<>::Rejected(
                Engine::NotSupportedException("The share sheet is not built yet"));
        },
        [](const std::exception_ptr& failure) -> Engine::Promise<> {
            if (Engine::IsException<Engine::NotSupportedException>(failure)) {
                return Engine::Promise<>::Rejected(
                    failure);  // a platform service not built yet, not a failed brag
            }
            TovuLogger::Error(failure, std::string("Failed generating brag link"));
            return Engine::Promise<>::Resolved();
        });
}

}  // namespace Tovu::Social
