/*
 * Guards the id table against slips that still compile: a wrong count, a null or empty entry, a
 * character outside lower case, digits and underscore, or the same text twice. A second test
 * compares sample constants with their literal ids and pins both ends of the table.
 */
#include "slot/sound/SoundIds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace Tovu::Audio {
namespace {

TEST(SoundIdsTest, HoldsTheGamesIdsOnceEach) {
    EXPECT_EQ(SoundIds::All.size(), 106u);
    std::set<std::string> seen;
    for (const char* id : SoundIds::All) {
        // An array size larger than its list of entries leaves null pointers at the end; stopping
        // here keeps the std::string below from being built from one.
        ASSERT_NE(id, nullptr);
        const std::string text(id);
        EXPECT_FALSE(text.empty());
        for (char c : text) {
            // The cast matters because std::islower is undefined for a negative char.
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) ||
                        std::isdigit(static_cast<unsigned char>(c)) || c == '_')
                << text;
        }
        EXPECT_TRUE(seen.insert(text).second) << "duplicate id " << text;
    }
}

TEST(SoundIdsTest, NamesAreTheIdsInPascalCase) {
    struct Case {
        const char* constant;
        const char* id;
    };
    // Samples the awkward names: v2 against ver_2, a final digit, and a repeated word.
    const Case cases[] = {
        {SoundIds::ReelsSpinButton, "reels_spin_button"},
        {SoundIds::CovelBuildingAnimationVer2, "covel_building_animation_ver_2"},
        {SoundIds::AttackerPushButton, "attacker_push_button"},
        {SoundIds::AttackTapOnTargetV2, "attack_tap_on_target_v2"},
        {SoundIds::ButtonClick, "button_click"},
        {SoundIds::CollectiblesWinChime2, "collectibles_win_chime_2"},
        {SoundIds::ReelsSpinningStopV3, "reels_spinning_stop_v3"},
        {SoundIds::CovelCovelRewardsPack, "covel_covel_rewards_pack"},
        {SoundIds::TransitionSuperWind, "transition_super_wind"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.constant, c.id);
    }
    EXPECT_STREQ(SoundIds::All.front(), "attacker_push_button");
    EXPECT_STREQ(SoundIds::All.back(), "transition_super_wind");
}

}  // namespace
}  // namespace Tovu::Audio
