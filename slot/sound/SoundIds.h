/*
 * Gives callers compile-time names for the texts that pick a sound: a mistyped constant stops the
 * build, while a mistyped literal shows up as a logged error once SoundManager looks it up. The
 * constants are C strings that live as long as the program, and SoundManager takes them as
 * std::string. All repeats them for code that walks the whole set. A new id therefore needs its
 * constant, its place in All, a larger array size and a new count in SoundIds_test.cpp; a size
 * raised without an entry leaves a null pointer at the end.
 */
#pragma once

#include <array>

namespace Tovu::Audio {

// The sound ids of the game, each named after its id in PascalCase. The sound list maps them to clips;
// callers may also pass ids as literal strings.
struct SoundIds {
    // Stays first in All, because the test expects this text from All.front(); a constant put
    // ahead of it needs that test changed too.
    static constexpr const char* AttackerPushButton = "attacker_push_button";
    static constexpr const char* AttackBombExplosion = "attack_bomb_explosion";
    // Begins with the whole text of attack_bomb_explosion, yet is an id of its own and needs its
    // own entry in the sound list.
    static constexpr const char* AttackBombExplosionLast = "attack_bomb_explosion_last";
    static constexpr const char* AttackBombFlyingAnimation = "attack_bomb_flying_animation";
    static constexpr const char* AttackBombFlyingDown = "attack_bomb_flying_down";
    static constexpr const char* AttackShieldBlocksBomb = "attack_shield_blocks_bomb";
    static constexpr const char* AttackTapOnTarget = "attack_tap_on_target";
    // The suffix v2 is one word of the id and becomes V2. The id without it exists as well, so
    // dropping the suffix still compiles and asks for a different entry.
    static constexpr const char* AttackTapOnTargetV2 = "attack_tap_on_target_v2";
    // The id writes dailygifts as one word, so the g stays small in the name; DailyGiftsCoins
    // would stand for daily_gifts_coins, a different text.
    static constexpr const char* DailygiftsCoins = "dailygifts_coins";
    static constexpr const char* DailygiftsOpen = "dailygifts_open";
    static constexpr const char* FtueBreakOutOfIce = "ftue_break_out_of_ice";
    static constexpr const char* FtueSpeechBubble = "ftue_speech_bubble";
    // The manager's tests fill the list with this constant and play it through the literal
    // "button_click": the text decides the match, not the pointer.
    static constexpr const char* ButtonClick = "button_click";
    static constexpr const char* CloseButtonClick = "close_button_click";
    static constexpr const char* Notification = "notification";
    static constexpr const char* PopupOpens = "popup_opens";
    static constexpr const char* SideMenuClose = "side_menu_close";
    static constexpr const char* SideMenuOpen = "side_menu_open";
    static constexpr const char* LootBearBlock = "loot_bear_block";
    static constexpr const char* LootPullCoinsAnimation = "loot_pull_coins_animation";
    static constexpr const char* LootSpinButton = "loot_spin_button";
    static constexpr const char* LootSummaryPopupAppears = "loot_summary_popup_appears";
    // A separate id from LootPullCoinsAnimation, not a setting of it; which one sounds depends on
    // the constant the caller passes.
    static constexpr const char* LootSuperPullCoinsAnimation = "loot_super_pull_coins_animation";
    static constexpr const char* LootWheelSpin = "loot_wheel_spin";
    static constexpr const char* LootWheelStop = "loot_wheel_stop";
    static constexpr const char* CoinsFlyingIntoBalance = "coins_flying_into_balance";
    static constexpr const char* MapClickCollectButton = "map_click_collect_button";
    static constexpr const char* MapInnerTransition = "map_inner_transition";
    static constexpr const char* PetsSuperModeActivated = "pets_super_mode_activated";
    static constexpr const char* PetsSuperModeFinished = "pets_super_mode_finished";
    // Here the digit is a word of its own: ver_2 becomes Ver2, whereas v2 becomes V2. The name
    // loses that underscore, so an id can't be rebuilt from its constant with certainty; take the
    // text itself.
    static constexpr const char* CovelBuildingAnimationVer2 = "covel_building_animation_ver_2";
    static constexpr const char* CovelBuildingComplete = "covel_building_complete";
    static constexpr const char* CovelBuiltBuildingUpgraded = "covel_built_building_upgraded";
    // No id without the suffix is listed for this one. The v2 belongs to the text, and cutting it
    // off would look for an entry under another id.
    static constexpr const char* CovelClickBuyButtonV2 = "covel_click_buy_button_v2";
    static constexpr const char* CovelClickOnBuildMenuClose = "covel_click_on_build_menu_close";
    static constexpr const char* CovelClickOnBuildMenuOpen = "covel_click_on_build_menu_open";
    static constexpr const char* CovelCompleteFireworks = "covel_complete_fireworks";
    static constexpr const char* CovelCompleteSign = "covel_complete_sign";
    // One of nine ids that the test of the shipped list looks up, so taking its entry out of that
    // list fails the test. The others are ReelsSmallCoinsWinV2, ReelsFreeSpinsAnimation,
    // ReelsShieldAdded, ReelsSpinning, ReelsSpinningSlowDown, ReelsSpinningStopV3, ReelsSpinButton
    // and CollectSpins.
    static constexpr const char* ReelsBigCoinsWinV2 = "reels_big_coins_win_v2";
    static constexpr const char* ReelsCharacterProgressBarFills = "reels_character_progress_bar_fills";
    static constexpr const char* ReelsFreeSpinsAnimation = "reels_free_spins_animation";
    static constexpr const char* ReelsShieldAdded = "reels_shield_added";
    static constexpr const char* ReelsSmallCoinsWinV2 = "reels_small_coins_win_v2";
    // This text is also the start of reels_spinning_slow_down and reels_spinning_stop_v3, so ids
    // must be compared whole; a match by prefix would mix up the three.
    static constexpr const char* ReelsSpinning = "reels_spinning";
    static constexpr const char* ReelsSpinningSlowDown = "reels_spinning_slow_down";
    static constexpr const char* ReelsSpinningStopV3 = "reels_spinning_stop_v3";
    static constexpr const char* ReelsSpinButton = "reels_spin_button";
    // The word transition occurs twice in the id and is kept twice in the name. The group stands
    // as End, Loop, Start, which is alphabetical, so the place in All tells nothing about playing
    // order.
    static constexpr const char* TransitionAttackTransitionEnd = "transition_attack_transition_end";
    // The word loop is just part of the text. Whether playback repeats is decided by the loop
    // argument given to SoundManager::Play.
    static constexpr const char* TransitionAttackTransitionLoop = "transition_attack_transition_loop";
    static constexpr const char* TransitionAttackTransitionStart = "transition_attack_transition_start";
    static constexpr const char* TransitionLootTransitionEnd = "transition_loot_transition_end";
    static constexpr const char* TransitionLootTransitionLoop = "transition_loot_transition_loop";
    static constexpr const char* TransitionLootTransitionStart = "transition_loot_transition_start";
    static constexpr const char* TransitionMapToSlots = "transition_map_to_slots";
    static constexpr const char* TransitionReelsCovel = "transition_reels_covel";
    static constexpr const char* ChallengesSlotIcon = "challenges_slot_icon";
    static constexpr const char* ChallengesSlotIconIn = "challenges_slot_icon_in";
    // Begins with challenge, without the s of the two ids above, so a search for "challenges_"
    // misses it.
    static constexpr const char* ChallengeBarFill = "challenge_bar_fill";
    static constexpr const char* CollectiblesCardSlide = "collectibles_card_slide";
    static constexpr const char* CollectiblesGenericPop = "collectibles_generic_pop";
    static constexpr const char* CollectiblesOpenAlbum = "collectibles_open_album";
    static constexpr const char* CollectiblesPackOpeningAnticipation =
        "collectibles_pack_opening_anticipation";
    static constexpr const char* CollectiblesPackOpeningClick = "collectibles_pack_opening_click";
    static constexpr const char* CollectiblesPackOpeningDraw = "collectibles_pack_opening_draw";
    static constexpr const char* CollectiblesPackOpeningTear = "collectibles_pack_opening_tear";
    static constexpr const char* CollectiblesPageLeft = "collectibles_page_left";
    static constexpr const char* CollectiblesPageRight = "collectibles_page_right";
    static constexpr const char* CollectiblesPizzicato = "collectibles_pizzicato";
    static constexpr const char* CollectiblesScreenTransition = "collectibles_screen_transition";
    static constexpr const char* CollectiblesSetUnlock = "collectibles_set_unlock";
    static constexpr const char* CollectiblesShimmer = "collectibles_shimmer";
    static constexpr const char* CollectiblesStorePackPurchase = "collectibles_store_pack_purchase";
    static constexpr const char* CollectiblesTokenBreak = "collectibles_token_break";
    static constexpr const char* CollectiblesTokenCompleteClick = "collectibles_token_complete_click";
    static constexpr const char* CollectiblesTokenCompleteIn = "collectibles_token_complete_in";
    static constexpr const char* CollectiblesTokenFlip = "collectibles_token_flip";
    static constexpr const char* CollectiblesWinChime = "collectibles_win_chime";
    // As with ver_2, the underscore before the digit is lost in the name. GetClip does not choose
    // between this and collectibles_win_chime; the caller does, by passing one or the other.
    static constexpr const char* CollectiblesWinChime2 = "collectibles_win_chime_2";
    // Stands apart from the other two dailygifts ids. All follows the order of declaration, so
    // moving this line means moving its entry there as well.
    static constexpr const char* DailygiftsSpins = "dailygifts_spins";
    static constexpr const char* FriendRewardJoined = "friend_reward_joined";
    // Also among the nine ids checked against the shipped list, though it lacks the reels_ prefix
    // of the other eight.
    static constexpr const char* CollectSpins = "collect_spins";
    static constexpr const char* MapSafeCollect = "map_safe_collect";
    static constexpr const char* MapSafeOpen = "map_safe_open";
    static constexpr const char* MapSound = "map_sound";
    static constexpr const char* MapSound2 = "map_sound_2";
    static constexpr const char* CovelCompleteBear = "covel_complete_bear";
    static constexpr const char* CovelRankUp = "covel_rank_up";
    // The id says covel twice and so does the name. Shortening the text fails the naming test,
    // which pins this pair.
    static constexpr const char* CovelCovelRewardsPack = "covel_covel_rewards_pack";
    static constexpr const char* CovelCovelRewardsStart = "covel_covel_rewards_start";
    // The id has cardpack as one word, hence the small p. The collectibles ids write pack as a
    // word of its own, so collectibles_pack_opening_tear has a capital P in its name.
    static constexpr const char* RewardLayerCardpack = "reward_layer_cardpack";
    static constexpr const char* RewardLayerCoins = "reward_layer_coins";
    static constexpr const char* RewardLayerConfetti = "reward_layer_confetti";
    static constexpr const char* RewardLayerSpins = "reward_layer_spins";
    static constexpr const char* RewardLayerTapToRewards = "reward_layer_tap_to_rewards";
    static constexpr const char* NextLootPop = "next_loot_pop";
    static constexpr const char* NextLootReplace = "next_loot_replace";
    static constexpr const char* SlotAutoSpinHold = "slot_auto_spin_hold";
    static constexpr const char* StoriesIdle = "stories_idle";
    static constexpr const char* StoriesOpen = "stories_open";
    static constexpr const char* StoriesSwitch = "stories_switch";
    static constexpr const char* TransitionSuperAttackEnd = "transition_super_attack_end";
    static constexpr const char* TransitionSuperAttackLoop = "transition_super_attack_loop";
    // The word music does not route this id to the music player. Play and PlayMusic both find
    // their clip in the same list, and the method called decides which player gets it.
    static constexpr const char* TransitionSuperAttackMusic = "transition_super_attack_music";
    static constexpr const char* TransitionSuperAttackStart = "transition_super_attack_start";
    static constexpr const char* TransitionSuperLootMusic = "transition_super_loot_music";
    // Stays last in All, because the test expects this text from All.back(); an id appended after
    // it needs that expectation moved along.
    static constexpr const char* TransitionSuperWind = "transition_super_wind";

    // Every id above, in the order listed.
    static constexpr std::array<const char*, 106> All = {
        AttackerPushButton,
        AttackBombExplosion,
        AttackBombExplosionLast,
        AttackBombFlyingAnimation,
        AttackBombFlyingDown,
        AttackShieldBlocksBomb,
        AttackTapOnTarget,
        AttackTapOnTargetV2,
        DailygiftsCoins,
        DailygiftsOpen,
        FtueBreakOutOfIce,
        FtueSpeechBubble,
        ButtonClick,
        CloseButtonClick,
        Notification,
        PopupOpens,
        SideMenuClose,
        SideMenuOpen,
        LootBearBlock,
        LootPullCoinsAnimation,
        LootSpinButton,
        LootSummaryPopupAppears,
        LootSuperPullCoinsAnimation,
        LootWheelSpin,
        LootWheelStop,
        CoinsFlyingIntoBalance,
        MapClickCollectButton,
        MapInnerTransition,
        PetsSuperModeActivated,
        PetsSuperModeFinished,
        CovelBuildingAnimationVer2,
        CovelBuildingComplete,
        CovelBuiltBuildingUpgraded,
        CovelClickBuyButtonV2,
        CovelClickOnBuildMenuClose,
        CovelClickOnBuildMenuOpen,
        CovelCompleteFireworks,
        CovelCompleteSign,
        ReelsBigCoinsWinV2,
        ReelsCharacterProgressBarFills,
        ReelsFreeSpinsAnimation,
        ReelsShieldAdded,
        ReelsSmallCoinsWinV2,
        ReelsSpinning,
        ReelsSpinningSlowDown,
        ReelsSpinningStopV3,
        ReelsSpinButton,
        TransitionAttackTransitionEnd,
        TransitionAttackTransitionLoop,
        TransitionAttackTransitionStart,
        TransitionLootTransitionEnd,
        TransitionLootTransitionLoop,
        TransitionLootTransitionStart,
        TransitionMapToSlots,
        TransitionReelsCovel,
        ChallengesSlotIcon,
        ChallengesSlotIconIn,
        ChallengeBarFill,
        CollectiblesCardSlide,
        CollectiblesGenericPop,
        CollectiblesOpenAlbum,
        CollectiblesPackOpeningAnticipation,
        CollectiblesPackOpeningClick,
        CollectiblesPackOpeningDraw,
        CollectiblesPackOpeningTear,
        CollectiblesPageLeft,
        CollectiblesPageRight,
        CollectiblesPizzicato,
        CollectiblesScreenTransition,
        CollectiblesSetUnlock,
        CollectiblesShimmer,
        CollectiblesStorePackPurchase,
        CollectiblesTokenBreak,
        CollectiblesTokenCompleteClick,
        CollectiblesTokenCompleteIn,
        CollectiblesTokenFlip,
        CollectiblesWinChime,
        CollectiblesWinChime2,
        DailygiftsSpins,
        FriendRewardJoined,
        CollectSpins,
        MapSafeCollect,
        MapSafeOpen,
        MapSound,
        MapSound2,
        CovelCompleteBear,
        CovelRankUp,
        CovelCovelRewardsPack,
        CovelCovelRewardsStart,
        RewardLayerCardpack,
        RewardLayerCoins,
        RewardLayerConfetti,
        RewardLayerSpins,
        RewardLayerTapToRewards,
        NextLootPop,
        NextLootReplace,
        SlotAutoSpinHold,
        StoriesIdle,
        StoriesOpen,
        StoriesSwitch,
        TransitionSuperAttackEnd,
        TransitionSuperAttackLoop,
        TransitionSuperAttackMusic,
        TransitionSuperAttackStart,
        TransitionSuperLootMusic,
        TransitionSuperWind,
    };
};

}  // namespace Tovu::Audio
