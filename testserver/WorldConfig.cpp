/*
 * Turns a JSON document into the checked settings of the test world and answers lookups in them.
 * DefaultDocument builds a complete document, Load lays a file and then a patch text over it, and
 * FromDocument reads the merged result into typed members. Reading goes through Reader, which
 * checks type and range and throws an error that names the place, so a bad document yields no
 * configuration at all. FromDocument works in an order that matters: covels and the building limit
 * come before bots, and store packages before offers.
 */
#include "testserver/WorldConfig.h"

#include "testserver/IsoTime.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace Tovu::TestServer {

using nlohmann::json;

namespace {

// Builds one reward in the shape that ReadReward accepts. The type has to be one of the names
// listed there, or loading the defaults throws.
json R(const char* type, std::int64_t quantity) {
    return {{"type", type}, {"quantity", quantity}};
}
// The quantity counts packs, not cards. The packType should be a key of album.packs in the same
// document; ReadReward only checks that it is not empty.
json Pack(const char* packType, std::int64_t quantity) {
    return {{"type", "cardPack"}, {"quantity", quantity}, {"packType", packType}};
}

// Generates 5 sets of 9 cards, with ids from set1_card1 to set5_card9, unique across the sets as
// FromDocument demands. Rarity follows the position in the set, so card 8 has rarity 4 in any of
// them. Rewards grow with the set number: set 3 unlocks at 2 and gives 150000 gold and 30 spins.
json DefaultSets() {
    json sets = json::array();
    const int rarities[9] = {1, 1, 1, 2, 2, 3, 3, 4, 5};
    const int unlocks[5] = {1, 1, 2, 3, 4};
    for (int s = 1; s <= 5; ++s) {
        json cards = json::array();
        for (int c = 1; c <= 9; ++c) {
            cards.push_back({{"id", "set" + std::to_string(s) + "_card" + std::to_string(c)},
                             {"rarity", rarities[c - 1]},
                             {"unlocksAtCovelId", unlocks[s - 1]}});
        }
        sets.push_back({{"id", "set" + std::to_string(s)},
                        {"unlocksAtCovelId", unlocks[s - 1]},
                        {"rewards", json::array({R("gold", 50000LL * s), R("spins", 10 * s)})},
                        {"cards", cards}});
    }
    return sets;
}

// The price is wrapped in a list of one entry, because ReadPackage expects an array of amount and
// type pairs. The rewards argument must already be an array.
json Package(const char* id, const char* purchaseType, std::int64_t price, const char* currency,
             json rewards) {
    return {{"id", id},
            {"purchaseType", purchaseType},
            {"price", json::array({{{"quantity", price}, {"type", currency}}})},
            {"rewards", std::move(rewards)}};
}

}  // namespace

// Returns the complete base document. It holds the members that FromDocument requires, so a patch
// needs to name only what it changes. It passes through the same checks as a patched document,
// which means that a member newly required there must be added here too. Lists are spelled with
// json::array where nested braces could otherwise be taken for an object or a plain copy.
json WorldConfig::DefaultDocument() {
    json d;
    d["player"] = {{"gold", 10000},
                   {"spins", 50},
                   {"maxSpins", 50},
                   {"fillAmount", 5},
                   {"fillIntervalSeconds", 300},
                   {"maxShields", 3},
                   {"petMax", {{"attack", 5}, {"loot", 5}, {"defense", 5}}},
                   {"superModeSeconds", 600},
                   {"betMaxStepPerCovel", 10},
                   {"defaultPicture", "{BASE_URL}/bundles/avatars/avatar1.png"}};
    d["welcomeBonus"] = json::array({R("gold", 25000), R("spins", 25)});
    d["facebookConnect"] = json::array({R("gold", 50000), R("spins", 50)});
    // The weights are relative numbers and not percentages: these eight add up to 105. A type
    // whose weight is removed by a patch is read as 0.
    d["spin"] = {{"weights",
                  {{"none", 30},
                   {"gold", 25},
                   {"big_gold", 5},
                   {"spins", 10},
                   {"defense", 10},
                   {"attack", 10},
                   {"loot", 10},
                   {"challenge", 5}}},
                 {"goldBase", 100},
                 {"bigGoldFactor", 5},
                 {"spinsBase", 5}};
    d["attack"] = {{"goldBase", 5000}, {"blockedDivisor", 4}};
    // The wheel segments are separate fractions that need not add up to 1; these six give 1.3.
    // FromDocument accepts values from 0 to 10 and keeps their order.
    d["loot"] = {{"wheel", {0.1, 0.2, 0.05, 0.5, 0.15, 0.3}},
                 {"stakeShare", 0.2},
                 {"superSpins", 3},
                 {"minTargetGold", 1000}};
    // The ids are the strings "1" to "5", while the configuration addresses covels by position
    // from 0. Only the third is marked super. Bots name their covel by id, so removing one that a
    // bot uses makes loading fail.
    json covels = json::array();
    const int incomes[5] = {100, 200, 300, 400, 500};
    for (int i = 1; i <= 5; ++i) {
        covels.push_back({{"id", std::to_string(i)},
                          {"bundleId", "c" + std::to_string(i)},
                          {"income", incomes[i - 1]},
                          {"isSuper", i == 3},
                          {"version", "1"}});
    }
    d["covels"] = covels;
    // The types and baseCosts lists belong together by position: the house costs 500 and the ship
    // 1300. A patch that adds a building must replace both lists, since arrays are not merged
    // element by element.
    d["buildings"] = {{"types", {"house", "farm", "tower", "statue", "ship"}},
                      {"baseCosts", {500, 700, 900, 1100, 1300}},
                      {"maxProgress", 4},
                      {"xpPerBuild", 10}};
    d["covelComplete"] = json::array({R("gold", 20000), R("spins", 20)});
    d["superCovelComplete"] = json::array({Pack("large", 1), R("spins", 50)});
    d["dailyIncome"] = {{"multiplier", 1.0}, {"periodSeconds", 86400}};
    // The progress values follow the order of the building types, so bot_1 has its house at 4 and
    // its ship at 1. A bot already present in a stored world is not updated from here, because
    // CreateBots skips known uids.
    d["bots"] = json::array({
        {{"uid", "bot_1"},
         {"displayName", "Captain Rook"},
         {"profileImageUrl", "{BASE_URL}/bundles/avatars/bot1.png"},
         {"covel", "1"},
         {"gold", 250000},
         {"shields", 0},
         {"xp", 1200},
         {"progress", {4, 3, 2, 4, 1}}},
        {{"uid", "bot_2"},
         {"displayName", "Mira Sands"},
         {"profileImageUrl", "{BASE_URL}/bundles/avatars/bot2.png"},
         {"covel", "2"},
         {"gold", 400000},
         {"shields", 1},
         {"xp", 3400},
         {"progress", {2, 2, 3, 1, 4}}},
        {{"uid", "bot_3"},
         {"displayName", "Old Barnaby"},
         {"profileImageUrl", "{BASE_URL}/bundles/avatars/bot3.png"},
         {"covel", "3"},
         {"gold", 600000},
         {"shields", 0},
         {"xp", 5600},
         {"progress", {4, 4, 4, 2, 3}}},
        {{"uid", "bot_4"},
         {"displayName", "Tilly Fern"},
         {"profileImageUrl", "{BASE_URL}/bundles/avatars/bot4.png"},
         {"covel", "4"},
         {"gold", 800000},
         {"shields", 2},
         {"xp", 7800},
         {"progress", {1, 2, 1, 3, 2}}},
        {{"uid", "bot_5"},
         {"displayName", "Jasper Quill"},
         {"profileImageUrl", "{BASE_URL}/bundles/avatars/bot5.png"},
         {"covel", "5"},
         {"gold", 1000000},
         {"shields", 0},
         {"xp", 9900},
         {"progress", {3, 3, 3, 3, 3}}},
    });
    // Package ids must be unique over the whole store, not just within a section, because
    // FromDocument puts them into one map. The card packs are IGC packages priced in gold, and for
    // that kind a missing price is an error.
    d["store"] = {
        {"id", "store"},
        {"title", "Store"},
        {"sections",
         json::array({
             {{"type", "gold"},
              {"items",
               json::array({Package("gold_small", "IAP", 199, "USD", json::array({R("gold", 50000)})),
                            Package("gold_medium", "IAP", 499, "USD", json::array({R("gold", 150000)})),
                            Package("gold_large", "IAP", 999, "USD", json::array({R("gold", 400000)}))})},
              {"banners", json::array({{{"index", 1}, {"type", "mostPopular"}},
                                       {{"index", 2}, {"type", "bestValue"}}})}},
             {{"type", "spins"},
              {"items",
               json::array({Package("spins_small", "IAP", 199, "USD", json::array({R("spins", 100)})),
                            Package("spins_large", "IAP", 799, "USD", json::array({R("spins", 500)}))})},
              {"banners", json::array({{{"index", 1}, {"type", "bestValue"}}})}},
             {{"type", "cardPack"},
              {"items",
               json::array({Package("pack_small", "IGC", 5000, "gold", json::array({Pack("small", 1)})),
                            Package("pack_medium", "IGC", 12000, "gold", json::array({Pack("medium", 1)})),
                            Package("pack_large", "IGC", 25000, "gold", json::array({Pack("large", 1)}))})},
              {"banners", json::array()}},
         })}};
    // Covers the IAP packages of the store and the special offers; the card packs, which are IGC,
    // have no entry. FromDocument checks only that the values are strings, so it does not notice
    // when this map and the packages disagree.
    d["packagesMap"] = {{"gold_small", "com.tovu.gold.small"},   {"gold_medium", "com.tovu.gold.medium"},
                        {"gold_large", "com.tovu.gold.large"},   {"spins_small", "com.tovu.spins.small"},
                        {"spins_large", "com.tovu.spins.large"}, {"offer_coins", "com.tovu.offer.coins"},
                        {"offer_spins", "com.tovu.offer.spins"}, {"offer_entry", "com.tovu.offer.entry"}};
    // Extends a normal package with the members that only offers have, so ReadPackage can read the
    // common part of both. The price of 299 USD and the duration of 604800 seconds are the same
    // for the offers built here; only the limit, texts, locations and rewards differ.
    auto offer = [](const char* id, const char* name, const char* bundle, json locations, json rewards,
                    int limit) {
        json o = Package(id, "IAP", 299, "USD", std::move(rewards));
        o["name"] = name;
        o["bundleId"] = bundle;
        o["locations"] = std::move(locations);
        o["hasIconIndicator"] = true;
        o["durationSeconds"] = 7 * 86400;
        o["purchaseLimit"] = limit;
        return o;
    };
    // An offer id must not equal a store package id, or FromDocument rejects the document.
    d["specialOffers"] = json::array({
        offer("offer_coins", "coins_rescue", "coins_rescue", {"out_of_coins", "store_out_of_coins"},
              json::array({R("gold", 200000)}), 3),
        offer("offer_spins", "spins_rescue", "spins_rescue", {"out_of_spins"}, json::array({R("spins", 200)}),
              3),
        offer("offer_entry", "welcome_sale", "welcome_sale", {"entry_sale"},
              json::array({R("gold", 300000), R("spins", 150), Pack("medium", 1)}), 1),
    });
    // There are five cardSellRewards lists and five rarity weights, as many as the rarities 1 to 5
    // allowed for cards. The number of entries is not checked on loading, so a patch has to keep
    // them in step. The packs map gives the number of cards for a pack type, such as 4 for medium,
    // and the weights add up to 100.
    d["album"] = {
        {"sets", DefaultSets()},
        {"cardSellRewards", json::array({json::array({R("spins", 2)}), json::array({R("spins", 4)}),
                                         json::array({R("spins", 6)}), json::array({R("spins", 10)}),
                                         json::array({R("spins", 20)})})},
        {"packs", {{"small", 2}, {"medium", 4}, {"large", 6}}},
        {"rarityWeights", {50, 25, 15, 7, 3}},
        {"tokenChance", 0.3},
        {"tokenWord", "TOVU"},
        {"tokenSeconds", 7 * 86400},
        {"tokenRewards", json::array({R("gold", 100000), R("spins", 50)})}};
    // The goals are kept in the order given here and are not sorted, so they are listed by rising
    // target. The steps of 50 equal five times the attack value of 10.
    d["challenge"] = {
        {"id", "beginner_attack"},
        {"bundleId", "attack_blast"},
        {"durationSeconds", 7 * 86400},
        {"progressValues", {{"attack", 10}, {"loot", 10}, {"challenge", 25}}},
        {"goals", json::array({{{"target", 50}, {"rewards", json::array({R("gold", 20000)})}},
                               {{"target", 100}, {"rewards", json::array({R("spins", 25)})}},
                               {{"target", 150}, {"rewards", json::array({Pack("medium", 1)})}}})},
        {"finalRewards", json::array({R("gold", 100000), Pack("large", 1)})},
        {"slotSymbol", "challenge"}};
    // One code has an expiry long past and the other two expire far in the future, so a test finds
    // both an expired and a usable campaign without a patch.
    d["campaigns"] = json::array({
        {{"code", "spring"},
         {"expires", "2099-01-01T00:00:00.000Z"},
         {"rewards", json::array({R("gold", 25000), R("spins", 25)})}},
        {{"code", "bonus100"},
         {"expires", "2099-01-01T00:00:00.000Z"},
         {"rewards", json::array({R("spins", 100)})}},
        {{"code", "old_promo"},
         {"expires", "2000-01-01T00:00:00.000Z"},
         {"rewards", json::array({R("gold", 1000)})}},
    });
    // The steps are listed by rising threshold, and FromDocument keeps that order without sorting
    // or checking it.
    d["friendRewards"] = {
        {"steps",
         json::array(
             {{{"minFriendsThreshold", 1}, {"rewards", json::array({R("gold", 10000)})}},
              {{"minFriendsThreshold", 3}, {"rewards", json::array({R("gold", 25000), R("spins", 10)})}},
              {{"minFriendsThreshold", 5}, {"rewards", json::array({R("gold", 50000), R("spins", 25)})}},
              {{"minFriendsThreshold", 10},
               {"rewards", json::array({R("gold", 100000), Pack("large", 1)})}}})},
        {"userMaxFriends", 20}};
    // Each inner array is one day's reward list, seven in total. The last day shows that a day can
    // hold several rewards. A patch replaces the whole list, so changing one day means repeating
    // the others.
    d["dailyGifts"] = json::array({json::array({R("gold", 5000)}), json::array({R("spins", 10)}),
                                   json::array({R("gold", 10000)}), json::array({R("spins", 20)}),
                                   json::array({R("gold", 20000)}), json::array({Pack("small", 1)}),
                                   json::array({R("gold", 50000), R("spins", 50)})});
    d["gifts"] = {{"amounts", {{"gold", 5000}, {"spins", 5}}},
                  {"cooldowns", {{"gold", 86400}, {"spins", 86400}}}};
    d["avatars"] = {"{BASE_URL}/bundles/avatars/avatar1.png", "{BASE_URL}/bundles/avatars/avatar2.png",
                    "{BASE_URL}/bundles/avatars/avatar3.png", "{BASE_URL}/bundles/avatars/avatar4.png"};
    // Friendships are listed on both sides: fb_1001 names fb_1002 and fb_1003, and each of them
    // names fb_1001. The entry without friends uses json::array(), because empty braces would not
    // give an array and ReadStrings would reject them. The apple.com entries leave out picture and
    // friends, which are optional, and one has empty names.
    d["socialDirectory"] = {{"facebook.com", json::array({
                                                 {{"id", "fb_1001"},
                                                  {"name", "Alice Tester"},
                                                  {"firstName", "Alice"},
                                                  {"lastName", "Tester"},
                                                  {"email", "alice@example.test"},
                                                  {"picture", "{BASE_URL}/bundles/avatars/fb_1001.png"},
                                                  {"friends", {"fb_1002", "fb_1003"}}},
                                                 {{"id", "fb_1002"},
                                                  {"name", "Bob Tester"},
                                                  {"firstName", "Bob"},
                                                  {"lastName", "Tester"},
                                                  {"email", "bob@example.test"},
                                                  {"picture", "{BASE_URL}/bundles/avatars/fb_1002.png"},
                                                  {"friends", {"fb_1001"}}},
                                                 {{"id", "fb_1003"},
                                                  {"name", "Carol Tester"},
                                                  {"firstName", "Carol"},
                                                  {"lastName", "Tester"},
                                                  {"email", "carol@example.test"},
                                                  {"picture", "{BASE_URL}/bundles/avatars/fb_1003.png"},
                                                  {"friends", {"fb_1001"}}},
                                                 {{"id", "fb_1004"},
                                                  {"name", "Dan Loner"},
                                                  {"firstName", "Dan"},
                                                  {"lastName", "Loner"},
                                                  {"email", "dan@example.test"},
                                                  {"picture", "{BASE_URL}/bundles/avatars/fb_1004.png"},
                                                  {"friends", json::array()}},
                                             })},
                            {"apple.com", json::array({
                                              {{"id", "apple_2001"},
                                               {"name", "Erin Apple"},
                                               {"firstName", "Erin"},
                                               {"lastName", "Apple"},
                                               {"email", "erin@example.test"}},
                                              {{"id", "apple_2002"},
                                               {"name", ""},
                                               {"firstName", ""},
                                               {"lastName", ""},
                                               {"email", "hidden@example.test"}},
                                          })}};
    // Starts empty, and its content is passed on unread, so a patch can put any members into it.
    d["remoteConfig"] = json::object();
    return d;
}

namespace {

// Reads members of one JSON object and remembers where that object sits in the document, for use
// in error messages. It holds a reference to the node and does not copy it, so the document must
// outlive the reader. Members that nobody asks for are not reported.
class Reader {
public:
    // The check makes the lookups below valid, since they need an object. Child creates its reader
    // through this constructor too, so a nested section of the wrong type fails as soon as it is
    // opened.
    Reader(const json& node, std::string path) : node_(node), path_(std::move(path)) {
        if (!node_.is_object()) {
            Fail("must be an object");
        }
    }

    // The message has the place first and then the problem, as in "config player: gold must be an
    // integer". The root has an empty path and appears as "document". It does not return, so
    // callers need no code after it.
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("config " + (path_.empty() ? std::string("document") : path_) + ": " + what);
    }

    // A required member: absence throws. The returned reference points into the document and not
    // to a copy.
    const json& Get(const char* name) const {
        auto it = node_.find(name);
        if (it == node_.end()) {
            Fail(std::string("missing member ") + name);
        }
        return *it;
    }
    bool Has(const char* name) const { return node_.contains(name); }

    // The default range ends at INT32_MAX so that callers can cast the result to int without loss.
    // A number written as 5.0 is rejected because it is stored as floating point. An unsigned
    // value too large for 64 signed bits turns negative in the conversion and fails the lower
    // limit, which is at least 0 for the callers here.
    std::int64_t Int(const char* name, std::int64_t min = 0, std::int64_t max = INT32_MAX) const {
        const json& v = Get(name);
        if (!v.is_number_integer()) {
            Fail(std::string(name) + " must be an integer");
        }
        auto n = v.get<std::int64_t>();
        if (n < min || n > max) {
            Fail(std::string(name) + " is out of range");
        }
        return n;
    }
    // The fallback is used only when the member is absent. A present member with a wrong type,
    // null included, still throws. The fallback itself is not checked against the range.
    std::int64_t IntOr(const char* name, std::int64_t fallback, std::int64_t min = 0,
                       std::int64_t max = INT32_MAX) const {
        return Has(name) ? Int(name, min, max) : fallback;
    }
    // Whole numbers are accepted as well, so 1 can be written for 1.0. There is no range check
    // here; a caller that needs one has to make it.
    double Number(const char* name) const {
        const json& v = Get(name);
        if (!v.is_number()) {
            Fail(std::string(name) + " must be a number");
        }
        return v.get<double>();
    }
    std::string Str(const char* name) const {
        const json& v = Get(name);
        if (!v.is_string()) {
            Fail(std::string(name) + " must be a string");
        }
        return v.get<std::string>();
    }
    // Like IntOr, this replaces a missing member only; a number or null in its place is an error.
    std::string StrOr(const char* name, const std::string& fallback) const {
        return Has(name) ? Str(name) : fallback;
    }
    bool BoolOr(const char* name, bool fallback) const {
        if (!Has(name)) {
            return fallback;
        }
        const json& v = Get(name);
        if (!v.is_boolean()) {
            Fail(std::string(name) + " must be a boolean");
        }
        return v.get<bool>();
    }
    const json& Array(const char* name) const {
        const json& v = Get(name);
        if (!v.is_array()) {
            Fail(std::string(name) + " must be an array");
        }
        return v;
    }
    // The child's path is built from this one, so a fault under player and petMax is reported at
    // "player.petMax".
    Reader Child(const char* name) const { return Reader(Get(name), Sub(name)); }
    std::string Sub(const std::string& name) const { return path_.empty() ? name : path_ + "." + name; }
    const json& Node() const { return node_; }

private:
    // Keep this bound to a node inside the document; a temporary value would leave it dangling.
    const json& node_;
    std::string path_;
};

// Reads a single reward and rejects a type outside the known list, so that a misspelt name stops
// the start and not a later grant. Only type and quantity are required. The members for cards,
// tokens and packs are read for any type and get empty or zero values when absent.
Reward ReadReward(const json& node, const std::string& path) {
    Reader r(node, path);
    Reward reward;
    reward.type = r.Str("type");
    static const std::set<std::string> known = {"gold",
                                                "spins",
                                                "xp",
                                                "shield",
                                                "superAttackProgress",
                                                "superLootProgress",
                                                "superDefenseProgress",
                                                "card",
                                                "token",
                                                "cardPack"};
    if (!known.count(reward.type)) {
        r.Fail("unknown reward type " + reward.type);
    }
    // The limit is 9007199254740991, which leaves room to multiply a quantity by up to 1024
    // without overflowing 64 bits. The same limit is used for other large amounts and for
    // durations that are later turned into milliseconds.
    reward.quantity = r.Int("quantity", 0, INT64_MAX / 1024);
    // Without its own value the base equals the quantity, which fits the default multiplier of 1.
    reward.baseQuantity = r.IntOr("baseQuantity", reward.quantity, 0, INT64_MAX / 1024);
    reward.multiplier = static_cast<int>(r.IntOr("multiplier", 1, 1));
    reward.packType = r.StrOr("packType", "");
    // The card id is stored under the plain name "id" in the document.
    reward.cardId = r.StrOr("id", "");
    reward.rarity = static_cast<int>(r.IntOr("rarity", 0));
    reward.tokenId = r.StrOr("tokenId", "");
    if (reward.type == "cardPack" && reward.packType.empty()) {
        r.Fail("a cardPack reward needs a packType");
    }
    return reward;
}

// Adds the position to the path, so that a fault in the second welcome reward is reported at
// "welcomeBonus[1]". An empty list is accepted and gives no rewards.
std::vector<Reward> ReadRewards(const Reader& parent, const char* name) {
    std::vector<Reward> out;
    const json& list = parent.Array(name);
    for (std::size_t i = 0; i < list.size(); ++i) {
        out.push_back(ReadReward(list[i], parent.Sub(name) + "[" + std::to_string(i) + "]"));
    }
    return out;
}

// Reads the part that store packages and offers have in common. The caller passes a reader already
// set on the package node, so an offer's additional members can be read from the same one
// afterwards.
PackageInfo ReadPackage(const Reader& r) {
    PackageInfo p;
    p.id = r.Str("id");
    p.purchaseType = r.StrOr("purchaseType", "IAP");
    if (p.purchaseType != "IAP" && p.purchaseType != "IGC") {
        r.Fail("purchaseType must be IAP or IGC");
    }
    // The price may be left out for an IAP package. An IGC package is paid with something the
    // player owns, so the check below insists on at least one price entry.
    if (r.Has("price")) {
        for (const auto& priceNode : r.Array("price")) {
            Reader pr(priceNode, r.Sub("price"));
            p.price.push_back({pr.Int("quantity", 0, INT64_MAX / 1024), pr.StrOr("type", "")});
        }
    }
    if (p.purchaseType == "IGC" && p.price.empty()) {
        r.Fail("an IGC package needs a price");
    }
    p.rewards = ReadRewards(r, "rewards");
    return p;
}

// Fails on the first item that is not a string, and does not convert numbers. An empty array is
// accepted; a caller that needs entries checks for that.
std::vector<std::string> ReadStrings(const Reader& r, const char* name) {
    std::vector<std::string> out;
    for (const auto& item : r.Array(name)) {
        if (!item.is_string()) {
            r.Fail(std::string(name) + " must hold strings");
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace

// Reads section by section and throws at the first fault, so the caller gets either a full
// configuration or an exception. Members with an unknown name are ignored, which means that a
// misspelt optional member silently gets its fallback. Sections that refer to each other are read
// in order of dependence, so keep the order when moving code.
WorldConfig WorldConfig::FromDocument(const json& document) {
    WorldConfig c;
    Reader root(document, "");

    Reader player = root.Child("player");
    c.startGold = player.Int("gold", 0, INT64_MAX / 1024);
    // From here on, values are cast to int after Int has checked a range that fits, so nothing is
    // cut off.
    c.maxSpins = static_cast<int>(player.Int("maxSpins", 1));
    c.startSpins = static_cast<int>(player.Int("spins", 0));
    c.fillAmount = static_cast<int>(player.Int("fillAmount", 1));
    c.fillIntervalSeconds = player.Int("fillIntervalSeconds", 1);
    c.maxShields = static_cast<int>(player.Int("maxShields", 0, 100));
    Reader pets = player.Child("petMax");
    c.attackPetMax = static_cast<int>(pets.Int("attack", 1, 1000));
    c.lootPetMax = static_cast<int>(pets.Int("loot", 1, 1000));
    c.defensePetMax = static_cast<int>(pets.Int("defense", 1, 1000));
    c.superModeSeconds = player.Int("superModeSeconds", 1);
    c.betMaxStepPerCovel = static_cast<int>(player.Int("betMaxStepPerCovel", 1, 100000));
    c.defaultPicture = player.StrOr("defaultPicture", "");
    c.welcomeBonus = ReadRewards(root, "welcomeBonus");
    c.facebookConnect = ReadRewards(root, "facebookConnect");

    Reader spin = root.Child("spin");
    Reader weights = spin.Child("weights");
    // The list fixes both the accepted names and their order in spinWeights, so a new spin type
    // must be added here to have an effect. With at most 1000000 for each of the eight, their sum
    // of 8000000 still fits an int.
    for (const char* type : {"none", "gold", "big_gold", "spins", "defense", "attack", "loot", "challenge"}) {
        c.spinWeights.emplace_back(type, static_cast<int>(weights.IntOr(type, 0, 0, 1000000)));
    }
    c.spinGoldBase = spin.Int("goldBase", 0, INT32_MAX);
    c.bigGoldFactor = static_cast<int>(spin.Int("bigGoldFactor", 1, 1000));
    c.spinSpinsBase = static_cast<int>(spin.Int("spinsBase", 0, 100000));

    Reader attack = root.Child("attack");
    c.attackGoldBase = attack.Int("goldBase", 0, INT32_MAX);
    c.blockedDivisor = static_cast<int>(attack.Int("blockedDivisor", 1, 1000));
    Reader loot = root.Child("loot");
    for (const auto& segment : loot.Array("wheel")) {
        // The type test has to come first, because converting a non-number to double would throw
        // the library's own error without the config path.
        if (!segment.is_number() || segment.get<double>() < 0 || segment.get<double>() > 10) {
            loot.Fail("wheel must hold fractions");
        }
        c.lootWheel.push_back(segment.get<double>());
    }
    // Checked after the loop because an empty array passes through it without an error.
    if (c.lootWheel.empty()) {
        loot.Fail("wheel must not be empty");
    }
    c.lootStakeShare = loot.Number("stakeShare");
    c.superLootSpins = static_cast<int>(loot.Int("superSpins", 1, 100));
    c.minLootGold = loot.Int("minTargetGold", 0, INT64_MAX / 1024);

    for (const auto& node : root.Array("covels")) {
        Reader r(node, "covels");
        // The values are given in the member order of the covel record, so a change to that record
        // must be repeated here.
        c.covels.push_back({r.Str("id"), r.Str("bundleId"), static_cast<int>(r.Int("income", 0)),
                            r.BoolOr("isSuper", false), r.StrOr("version", "1")});
    }
    // The bots below must each name a covel, so the map needs at least one.
    if (c.covels.empty()) {
        root.Fail("covels must not be empty");
    }
    Reader buildings = root.Child("buildings");
    c.buildingTypes = ReadStrings(buildings, "types");
    for (const auto& cost : buildings.Array("baseCosts")) {
        if (!cost.is_number_integer() || cost.get<std::int64_t>() < 0) {
            buildings.Fail("baseCosts must hold whole numbers");
        }
        c.buildingBaseCosts.push_back(cost.get<std::int64_t>());
    }
    // Costs are looked up by the position of the type, so lists of different length would leave a
    // building without a cost or a cost without a building.
    if (c.buildingTypes.empty() || c.buildingTypes.size() != c.buildingBaseCosts.size()) {
        buildings.Fail("types and baseCosts must have the same, non-zero length");
    }
    // Must be read before the bots, whose progress is limited by it.
    c.maxProgress = static_cast<int>(buildings.Int("maxProgress", 1, 100));
    c.xpPerBuild = buildings.Int("xpPerBuild", 0);
    c.covelComplete = ReadRewards(root, "covelComplete");
    c.superCovelComplete = ReadRewards(root, "superCovelComplete");
    Reader income = root.Child("dailyIncome");
    c.incomeMultiplier = income.Number("multiplier");
    c.incomePeriodSeconds = income.Int("periodSeconds", 1);

    for (const auto& node : root.Array("bots")) {
        Reader r(node, "bots");
        BotInfo bot;
        bot.uid = r.Str("uid");
        bot.displayName = r.Str("displayName");
        bot.profileImageUrl = r.StrOr("profileImageUrl", "");
        std::string covelId = r.Str("covel");
        // The id is translated into a position in covels, because the rest of the world works with
        // the index: with the default map, "4" becomes 3. The value -1 marks an id that was not
        // found and leads to the error below.
        bot.covelIndex = -1;
        for (std::size_t i = 0; i < c.covels.size(); ++i) {
            if (c.covels[i].id == covelId) {
                bot.covelIndex = static_cast<int>(i);
            }
        }
        if (bot.covelIndex < 0) {
            r.Fail("bot covel " + covelId + " is not on the map");
        }
        bot.gold = r.Int("gold", 0, INT64_MAX / 1024);
        bot.shields = static_cast<int>(r.IntOr("shields", 0, 0, 100));
        bot.xp = r.IntOr("xp", 0, 0, INT64_MAX / 1024);
        for (const auto& p : r.Array("progress")) {
            if (!p.is_number_integer()) {
                r.Fail("progress must hold whole numbers");
            }
            // Values outside the range are pulled in and not rejected: with a maximum of 4, a
            // progress of 7 becomes 4 and -1 becomes 0. This lets a patch lower maxProgress
            // without rewriting the bots.
            bot.progress.push_back(std::clamp(p.get<int>(), 0, c.maxProgress));
        }
        c.bots.push_back(std::move(bot));
    }
    // Only the total is checked.
    if (c.bots.empty()) {
        root.Fail("at least one bot is needed so that attack and loot always have a target");
    }

    Reader store = root.Child("store");
    c.storeId = store.StrOr("id", "store");
    c.storeTitle = store.StrOr("title", "Store");
    for (const auto& sectionNode : store.Array("sections")) {
        Reader sr(sectionNode, "store.sections");
        StoreSectionInfo section;
        section.type = sr.Str("type");
        for (const auto& itemNode : sr.Array("items")) {
            PackageInfo package = ReadPackage(Reader(itemNode, "store.sections.items"));
            // A second package with the same id would overwrite the first in the map, while both
            // sections would still list it.
            if (c.packages.count(package.id)) {
                sr.Fail("duplicate package id " + package.id);
            }
            // The section keeps only the id, and the package itself lives in the packages map. The
            // id has to be copied before the package is moved from.
            section.itemIds.push_back(package.id);
            c.packages[package.id] = std::move(package);
        }
        // A section without banners is valid and keeps an empty list.
        if (sr.Has("banners")) {
            for (const auto& bannerNode : sr.Array("banners")) {
                Reader br(bannerNode, "store.sections.banners");
                section.banners.emplace_back(static_cast<int>(br.Int("index")), br.Str("type"));
            }
        }
        c.sections.push_back(std::move(section));
    }
    // The keys are free here, so the object is walked directly and its type is checked by hand, as
    // no Reader is opened on it.
    const json& map = root.Get("packagesMap");
    if (!map.is_object()) {
        root.Fail("packagesMap must be an object");
    }
    for (auto it = map.begin(); it != map.end(); ++it) {
        if (!it->is_string()) {
            root.Fail("packagesMap values must be strings");
        }
        c.packagesMap[it.key()] = it->get<std::string>();
    }
    for (const auto& offerNode : root.Array("specialOffers")) {
        Reader r(offerNode, "specialOffers");
        OfferInfo offer;
        offer.package = ReadPackage(r);
        // The package must be read first, because its id serves as the name when none is given.
        offer.name = r.StrOr("name", offer.package.id);
        offer.bundleId = r.StrOr("bundleId", "");
        offer.locations = ReadStrings(r, "locations");
        offer.hasIconIndicator = r.BoolOr("hasIconIndicator", false);
        offer.durationSeconds = r.IntOr("durationSeconds", 0, 0, INT64_MAX / 1024);
        offer.purchaseLimit = static_cast<int>(r.IntOr("purchaseLimit", 0));
        // Store packages are complete at this point, so the comparison sees every one of them. A
        // shared id would make it unclear whether a purchase means the package or the offer.
        if (c.packages.count(offer.package.id)) {
            r.Fail("offer id " + offer.package.id + " is also a store package");
        }
        c.offers.push_back(std::move(offer));
    }

    Reader album = root.Child("album");
    // Declared outside the loop over the sets, so that a card id is unique over the whole album.
    // FindSetOfCard depends on this, since it returns the first set that has the id.
    std::set<std::string> cardIds;
    for (const auto& setNode : album.Array("sets")) {
        Reader r(setNode, "album.sets");
        SetInfo set;
        set.id = r.Str("id");
        set.unlocksAtCovelId = static_cast<int>(r.IntOr("unlocksAtCovelId", 1));
        set.rewards = ReadRewards(r, "rewards");
        for (const auto& cardNode : r.Array("cards")) {
            Reader cr(cardNode, "album.sets.cards");
            // A card without its own unlock value takes that of its set, which is why the set's
            // value is read before its cards. The rarity must lie between 1 and 5.
            CardInfo card{cr.Str("id"), static_cast<int>(cr.Int("rarity", 1, 5)),
                          static_cast<int>(cr.IntOr("unlocksAtCovelId", set.unlocksAtCovelId))};
            if (!cardIds.insert(card.id).second) {
                cr.Fail("duplicate card id " + card.id);
            }
            set.cards.push_back(std::move(card));
        }
        c.sets.push_back(std::move(set));
    }
    // The value is a list of lists, so ReadRewards cannot be used and the inner lists are read by
    // hand. Their order is kept, because the position is the only thing that tells them apart.
    const json& sell = album.Array("cardSellRewards");
    for (std::size_t i = 0; i < sell.size(); ++i) {
        std::vector<Reward> rewards;
        if (!sell[i].is_array()) {
            album.Fail("cardSellRewards must hold reward lists");
        }
        for (const auto& reward : sell[i]) {
            rewards.push_back(ReadReward(reward, "album.cardSellRewards"));
        }
        c.cardSellRewards.push_back(std::move(rewards));
    }
    Reader packs = album.Child("packs");
    // The pack names come from the document. Going back through Int for a key just found applies
    // the type check and the range from 1 to 100.
    for (auto it = packs.Node().begin(); it != packs.Node().end(); ++it) {
        c.packCards[it.key()] = static_cast<int>(packs.Int(it.key().c_str(), 1, 100));
    }
    // Zero is allowed as a weight. The order in the document is kept.
    for (const auto& w : album.Array("rarityWeights")) {
        if (!w.is_number_integer() || w.get<int>() < 0) {
            album.Fail("rarityWeights must hold whole numbers");
        }
        c.rarityWeights.push_back(w.get<int>());
    }
    c.tokenChance = album.Number("tokenChance");
    c.tokenWord = album.Str("tokenWord");
    // An empty word would have no letters to collect.
    if (c.tokenWord.empty()) {
        album.Fail("tokenWord must not be empty");
    }
    c.tokenSeconds = album.Int("tokenSeconds", 1, INT64_MAX / 1024);
    c.tokenRewards = ReadRewards(album, "tokenRewards");

    Reader challenge = root.Child("challenge");
    c.challenge.id = challenge.Str("id");
    c.challenge.bundleId = challenge.StrOr("bundleId", "");
    c.challenge.durationSeconds = challenge.Int("durationSeconds", 0, INT64_MAX / 1024);
    Reader values = challenge.Child("progressValues");
    // The keys are taken as they are, so a patch can add another kind of progress, and a misspelt
    // key is not reported.
    for (auto it = values.Node().begin(); it != values.Node().end(); ++it) {
        c.challenge.progressValues[it.key()] = static_cast<int>(values.Int(it.key().c_str()));
    }
    for (const auto& goalNode : challenge.Array("goals")) {
        Reader gr(goalNode, "challenge.goals");
        // Goals stay in document order. A target of 0 is refused, since it would be reached before
        // any progress.
        c.challenge.goals.push_back({static_cast<int>(gr.Int("target", 1)), ReadRewards(gr, "rewards")});
    }
    c.challenge.finalRewards = ReadRewards(challenge, "finalRewards");
    c.challenge.slotSymbol = challenge.StrOr("slotSymbol", "");

    for (const auto& node : root.Array("campaigns")) {
        Reader r(node, "campaigns");
        // The text is parsed once, on loading, so a malformed date stops the start and does not
        // surface when a code is redeemed. A date in the past is valid.
        auto expires = IsoTime::Parse(r.Str("expires"));
        if (!expires) {
            r.Fail("expires must be an ISO 8601 date");
        }
        c.campaigns.push_back({r.Str("code"), *expires, ReadRewards(r, "rewards")});
    }
    Reader friends = root.Child("friendRewards");
    for (const auto& node : friends.Array("steps")) {
        Reader r(node, "friendRewards.steps");
        c.friendSteps.push_back({static_cast<int>(r.Int("minFriendsThreshold")), ReadRewards(r, "rewards")});
    }
    // At least one step is required, so code that picks a step by index has something to point at.
    if (c.friendSteps.empty()) {
        friends.Fail("steps must not be empty");
    }
    c.userMaxFriends = static_cast<int>(friends.Int("userMaxFriends"));
    // The outer list needs at least one day, but an inner list may be empty and then stands for a
    // day without rewards.
    for (const auto& day : root.Array("dailyGifts")) {
        std::vector<Reward> rewards;
        if (!day.is_array()) {
            root.Fail("dailyGifts must hold reward lists");
        }
        for (const auto& reward : day) {
            rewards.push_back(ReadReward(reward, "dailyGifts"));
        }
        c.dailyGiftDays.push_back(std::move(rewards));
    }
    if (c.dailyGiftDays.empty()) {
        root.Fail("dailyGifts must not be empty");
    }
    // Only gold and spins are read as gifts; other members under amounts or cooldowns have no
    // effect.
    Reader gifts = root.Child("gifts");
    Reader amounts = gifts.Child("amounts");
    Reader cooldowns = gifts.Child("cooldowns");
    c.giftGold = amounts.Int("gold", 0, INT64_MAX / 1024);
    c.giftSpins = amounts.Int("spins", 0, INT64_MAX / 1024);
    c.giftCooldownGold = cooldowns.Int("gold");
    c.giftCooldownSpins = cooldowns.Int("spins");
    c.avatars = ReadStrings(root, "avatars");

    Reader directory = root.Child("socialDirectory");
    // Only these two providers are read, and a missing one is skipped. The identities of both go
    // into one flat list, so the provider is written into each entry for FindIdentity to compare.
    for (const char* provider : {"facebook.com", "apple.com"}) {
        if (!directory.Has(provider)) {
            continue;
        }
        for (const auto& node : directory.Array(provider)) {
            Reader r(node, std::string("socialDirectory.") + provider);
            SocialIdentity identity;
            identity.provider = provider;
            identity.id = r.Str("id");
            identity.name = r.StrOr("name", "");
            identity.firstName = r.StrOr("firstName", "");
            identity.lastName = r.StrOr("lastName", "");
            identity.email = r.StrOr("email", "");
            identity.picture = r.StrOr("picture", "");
            // Without this check a missing list would be an error, because ReadStrings requires
            // the member.
            if (r.Has("friends")) {
                identity.friends = ReadStrings(r, "friends");
            }
            c.socialIdentities.push_back(std::move(identity));
        }
    }
    // The object is copied as it stands and its members are not checked. A patch may remove it, in
    // which case the member keeps its initial value.
    if (root.Has("remoteConfig")) {
        c.remoteConfig = root.Get("remoteConfig");
        if (!c.remoteConfig.is_object()) {
            root.Fail("remoteConfig must be an object");
        }
    }
    return c;
}

// Applies the file first and the patch text second, so the text wins where both set a member.
// Objects are merged member by member: a patch of {"spin":{"weights":{"attack":100}}} changes that
// single weight. Arrays are replaced whole, and null removes a member, which then either gets its
// fallback or fails as missing. Checks run only on the final document, so the file may be
// incomplete by itself.
WorldConfig WorldConfig::Load(const std::string& path, const std::string& patchText) {
    json document = DefaultDocument();
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        // A path that was given but cannot be opened is an error; only an empty path means that
        // the defaults are wanted.
        if (!in) {
            throw std::runtime_error("cannot read config file " + path);
        }
        std::stringstream text;
        text << in.rdbuf();
        json patch = json::parse(text.str(), nullptr, false);
        // The object test is needed because merging anything else would replace the entire default
        // document with that value.
        if (patch.is_discarded() || !patch.is_object()) {
            throw std::runtime_error("config file " + path + " is not a JSON object");
        }
        document.merge_patch(patch);
    }
    if (!patchText.empty()) {
        json patch = json::parse(patchText, nullptr, false);
        if (patch.is_discarded() || !patch.is_object()) {
            throw std::runtime_error("the config patch is not a JSON object");
        }
        document.merge_patch(patch);
    }
    return FromDocument(document);
}

// The provider is compared too, because an id is only meaningful together with it. The pointer
// refers into socialIdentities, so it stays valid only while this configuration and that list are
// unchanged. An unknown pair gives null.
const SocialIdentity* WorldConfig::FindIdentity(const std::string& provider, const std::string& id) const {
    for (const auto& identity : socialIdentities) {
        if (identity.provider == provider && identity.id == id) {
            return &identity;
        }
    }
    return nullptr;
}

// Searches the special offers only; packages of the store are found through the packages map. The
// comparison uses the id of the contained package and not the offer's name, which may differ, as
// with offer_coins and coins_rescue.
const OfferInfo* WorldConfig::FindOffer(const std::string& id) const {
    for (const auto& offer : offers) {
        if (offer.package.id == id) {
            return &offer;
        }
    }
    return nullptr;
}

// Returns the set and, if the caller passes a place for it, the card as well. When the id is
// unknown the result is null and that place is left untouched, so callers must test the result
// before using the card. Both pointers refer into sets and share its lifetime.
const SetInfo* WorldConfig::FindSetOfCard(const std::string& cardId, const CardInfo** card) const {
    for (const auto& set : sets) {
        for (const auto& c : set.cards) {
            if (c.id == cardId) {
                if (card != nullptr) {
                    *card = &c;
                }
                return &set;
            }
        }
    }
    return nullptr;
}

}  // namespace Tovu::TestServer
