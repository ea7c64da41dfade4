/*
 * Builds the document in three steps: built-in values go into a scratch object as ordinary JSON,
 * the configuration's own entries replace or add to them, and a last pass turns the results into
 * strings with their addresses filled in. Text() wraps this with a cache keyed on the world's
 * configuration revision. Since Document() keeps no state, a fresh build can be compared with the
 * cached text.
 */
#include "testserver/RemoteConfig.h"

namespace Tovu::TestServer {

using nlohmann::json;

// Reads the configuration and the address from the world and changes neither. The address has to
// be set in the world beforehand, because the finished strings contain it.
json RemoteConfig::Document(const World& world) {
    const WorldConfig& c = world.Config();
    json values;
    values["bet_steps"] = {{"superBetMultiplier", 5},
                           {"betSteps", json::array({{{"minSpins", 0}, {"betMultiplier", 1}},
                                                     {{"minSpins", 0}, {"betMultiplier", 2}},
                                                     {{"minSpins", 200}, {"betMultiplier", 5}},
                                                     {{"minSpins", 500}, {"betMultiplier", 10}},
                                                     {{"minSpins", 1000}, {"betMultiplier", 20}}})}};
    // Every row has six numbers that add up to 100, for example 20 + 20 + 10 + 50 for "Win" and 60
    // + 40 for "SmallWin". Keep the length and the sum when editing a row.
    values["anticipation_map"] = {{"Win", {20, 20, 10, 50, 0, 0}},
                                  {"Nothing", {0, 0, 0, 100, 0, 0}},
                                  {"NearHit", {30, 30, 40, 0, 0, 0}},
                                  {"SmallWin", {0, 0, 0, 60, 40, 0}},
                                  {"SpecialWin", {20, 30, 50, 0, 0, 0}}};
    values["auto_spin_config"] = {{"unlockedAtCovel", 2}};
    values["guest_avatars"] = {{"guestAvatarsUrls", c.avatars}};
    // Starts as an array, not as a default null, so a configuration without sets still gives "[]"
    // in bundleIds.
    json setIds = json::array();
    for (const auto& set : c.sets) {
        setIds.push_back(set.id);
    }
    values["collectibles_config"] = {{"bundleIds", setIds},     {"bundlesBasePath", "collectibles"},
                                     {"isEnabled", true},       {"visibleAtIndex", 1},
                                     {"unlocksAtIndex", 1},     {"visibleSetsAmount", 12},
                                     {"isTokenSupported", true}};
    values["covel_story"] = {{"enabled", true}};
    values["apple_sign_in"] = {{"enabled", true}};
    values["notifications_configs"] = {{"enabled", true},
                                       {"enabledChannelsIds", {"general", "action"}},
                                       {"ftueDeserterTimeSec", 86400},
                                       {"idleTimeSec", 172800},
                                       {"idleMinSpin", 10},
                                       {"incomeNotificationEnabled", true},
                                       {"spinsRefilledNotificationEnabled", true}};
    // The game's texts: the slot's win, extra-spins and refill lines, the attack and loot screens' names and
    // summaries, and the side menu's row titles.
    auto text = [](const char* key, const char* value) { return json{{"key", key}, {"value", value}}; };
    values["texts_dictionary"] = {
        {"items",
         json::array(
             {{{"id", "Slot"},
               {"title", "Slot"},
               {"items",
                json::array({text("slot_result_shields", "+{0} SHIELDS"),
                             text("slot_result_attack", "ATTACK!{0}"), text("slot_result_loot", "LOOT!{0}"),
                             text("slot_result_spins", "+{0} SPINS"),
                             text("slot_extra_spins", "+{0} EXTRA SPINS"),
                             text("additional_spins_clock", "+{0} IN {1}")})}},
              {{"id", "Attack"},
               {"title", "Attack"},
               {"items", json::array({text("attack_target_name", "ATTACK {0}!"),
                                      text("attack_summary_title", "YOU ATTACKED {0}!"),
                                      text("attack_summary_multiplier", "x{0}")})}},
              {{"id", "CovelAndMap"},
               {"title", "Covel and map"},
               {"items", json::array({text("loot_target_title", "RAID {0}'S COVEL!"),
                                      text("loot_summary_from", "FROM {0}"),
                                      text("loot_summary_multiplier", "x{0}")})}},
              {{"id", "Menu"},
               {"title", "Menu"},
               {"items", json::array({text("build", "Build"), text("map", "Map"), text("gifts", "Gifts"),
                                      text("album", "Album"), text("covel_report", "Covel Report"),
                                      text("covel_story", "Stories"), text("leaderboard", "Leaderboard"),
                                      text("invite_friends", "Invite Friends"), text("settings", "Settings"),
                                      text("debug", "Debug")})}}})}};
    // Already text, because the last pass copies strings as they are. A configuration that gives
    // the boolean true here ends up with the same "true".
    values["card_selling_enabled"] = "true";
    values["restart_session_time_sec"] = "1200";
    values["bundles_url"] = "{BASE_URL}/bundles";
    values["updateUrl"] = "{BASE_URL}/update";
    // An override replaces the whole value and is not merged: a configured "bet_steps" holding
    // just superBetMultiplier loses the built-in betSteps list.
    for (auto it = c.remoteConfig.begin(); it != c.remoteConfig.end(); ++it) {
        values[it.key()] = it.value();
    }
    json document = json::object();
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (it->is_null()) {
            continue;  // a null in the configuration removes a built-in key
        }
        // A string is taken without quotes, while anything else becomes its JSON text:
        // {"unlockedAtCovel": 2} turns into the string {"unlockedAtCovel":2}. Calling dump() on a
        // string would add a second pair of quotes.
        std::string text = it->is_string() ? it->get<std::string>() : it->dump();
        // Runs after the conversion, so a {BASE_URL} nested deep in an object or array is replaced
        // too, not just one in a plain string.
        document[it.key()] = world.ResolveUrl(text);
    }
    return document;
}

const std::string& RemoteConfig::Text(const World& world) {
    // The builds_ test covers the first call: revision_ starts at 0, so a world whose revision is
    // also 0 would otherwise get the empty initial text.
    if (builds_ == 0 || revision_ != world.ConfigRevision()) {
        text_ = Document(world).dump();
        revision_ = world.ConfigRevision();
        ++builds_;
    }
    // The reference points at the cached member, and a later rebuild overwrites it. Callers copy
    // it or finish with it before they release the world's lock.
    return text_;
}

}  // namespace Tovu::TestServer
