#pragma once

#include <memory>
#include <string>

#include "engine/async/Promise.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "server/dictionary/DictionaryConfig.h"
#include "social/interfaces/IBragService.h"

namespace Tovu::Social {

// Brags after an attack, a loot raid, a completed covel or an after-party: a subject and a body from the
// "InviteFriends" texts, the page address from remote configuration, and a tracked link from the referrer
// service, shared through the device's share sheet.
//
// The share sheet is a platform service this build does not have, and neither has it the attribution
// service that makes tracked links: a brag composes its texts, asks for the link and then rejects with
// NotSupportedException. Any other failure to get the link is logged as an error and the brag resolves,
// so a brag button's caller never fails for a link.
//
//   resources/BragService.json: {"$type": "BragService", "dictionaryConfig": "DictionaryConfig"}
//
// Remote configuration and the referrer service are the service locator's. A data asset registered under
// IBragService. Main thread only.
class BragService : public Engine::Object, public Services::IBragService {
public:
    static constexpr const char* Path = "BragService";
    static constexpr const char* kTypeName = "BragService";
    static constexpr const char* kTextsContext = "InviteFriends";

    static constexpr const char* BragAttackLinkKey = "brag_attack_link";
    static constexpr const char* BragLootLinkKey = "brag_loot_link";
    static constexpr const char* BragCovelCompleteLinkKey = "brag_covel_complete_link";
    static constexpr const char* BragAfterPartyLinkKey = "brag_after_party_link";
    static constexpr const char* BragAttackLocation = "attack";
    static constexpr const char* BragLootLocation = "loot";
    static constexpr const char* BragCovelCompleteLocation = "covelComplete";
    static constexpr const char* BragAfterPartyLocation = "afterParty";

    // The brag kinds; analytics receives the member name.
    enum class BragType { Loot = 0, Attack = 1, CovelComplete = 2, AfterParty = 3 };
    static const char* BragTypeName(BragType type);

    // What a brag would share: set before the link is asked for.
    struct Share {
        std::string subject;
        std::string text;
        std::string pageUrl;
        std::string location;
    };

    std::shared_ptr<Dictionary::DictionaryConfig> dictionaryConfig;
    // The kind of the brag started last.
    BragType bragType = BragType::Attack;

    // The asset at Path (null, with the database's log line, when it is missing). Registers its asset kinds
    // first.
    static std::shared_ptr<BragService> Load();

    Engine::Promise<> BragAttack(const std::string& userName, const std::string& targetName) override;
    Engine::Promise<> BragLoot(const std::string& userName, const std::string& targetName) override;
    Engine::Promise<> BragCovelComplete(const std::string& userName) override;
    Engine::Promise<> BragAfterParty(const std::string& displayName) override;

    // The share of the brag started last.
    const Share& lastShare() const { return lastShare_; }

private:
    std::string Text(const char* key) const;
    Engine::Promise<> Brag(const char* bragKey, const char* location, std::string subject, std::string text);

    Share lastShare_;
};

// Makes the "BragService" asset kind (and the text-table kind it refers to) known. Calling again changes
// nothing.
void RegisterBragAssetTypes(Engine::AssetTypeRegistry& registry = Engine::AssetTypeRegistry::Shared());

}  // namespace Tovu::Social
