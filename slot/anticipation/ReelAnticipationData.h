#pragma once

#include "engine/data/Json.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace Tovu::Slot {

// How one reel stops: the slow-down of the last reel, the settling tween and when the stop sound plays. A
// plain record kept inside a ReelsAnticipationConfig asset; every field is false, 0 or empty at creation
// except stopSoundOnTweenEnd.
struct ReelAnticipationData {
    // After the stop sound, wait for the settling tween to complete (true) or for endDelay seconds (false).
    bool waitForCompletion = false;
    float endDelay = 0;
    // Above 0: the slowed reel shows the sharp strip this share of anticipationDuration after its slow-down
    // starts.
    float stopBlurEarlyBy = 0;
    // The settling tween follows easeCurve (true) or easeType (false).
    bool useEaseCurve = false;
    // The slow-down follows timeCurve.
    bool useTimescaleCurve = false;
    Engine::AnimationCurve timeCurve;
    // The time scale the slowed reel's scrolling reaches, and the seconds the slow-down takes.
    float anticipationTimeToReach = 0;
    float anticipationDuration = 0;
    // The settling lasts a random 0.25 to 0.4 seconds (true) or elasticity seconds (false).
    bool randomElasticity = false;
    float elasticity = 0;
    Engine::Ease easeType = Engine::Ease::Unset;
    Engine::AnimationCurve easeCurve;
    // With useEaseCurve: the stop sound plays when the settling completes (true) or stopSoundAfterDelay
    // seconds after it starts (false).
    bool stopSoundOnTweenEnd = true;
    float stopSoundAfterDelay = 0;

    bool operator==(const ReelAnticipationData&) const = default;
};

// Reads the record's JSON form: members by name (exactly, then regardless of letter case), members left out
// keep their values. A curve is an array of keys {"time", "value", "inTangent", "outTangent"} (or an object
// holding such an array as "keys"); the ease is its name ("OutBack") or its number. Throws JsonParseError,
// naming the member, for a value of the wrong kind or an unknown ease name.
void ReadReelAnticipationData(const Engine::JsonValue& json, ReelAnticipationData& into);

}  // namespace Tovu::Slot
