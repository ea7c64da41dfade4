/*
 * Reads a reel's stop settings from JSON over an existing record, so members that are absent keep
 * their values. Simple members pass through a struct filled from the record beforehand, while the
 * curves and the ease have readers of their own. Results gather in local variables and reach the
 * record only after every reader has succeeded. A new simple member therefore has to be added to
 * the struct, to its initial filling and to the copying at the end.
 */
#include "slot/anticipation/ReelAnticipationData.h"

#include <string>
#include <vector>

namespace Tovu::Slot {

namespace {

// One curve key as written in JSON; ReadCurve turns each into an engine keyframe.
struct KeyframeJson {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    TOVU_JSON_RECORD(KeyframeJson, (time), (value), (inTangent), (outTangent))
};

// The record's members whose JSON form the mapping macro reads directly; the curves and the ease are read
// by hand below.
struct PlainMembersJson {
    // The order of these members matters: ReadReelAnticipationData fills them by position, so
    // swapping two of the same type would still compile but mix up their values.
    bool waitForCompletion = false;
    float endDelay = 0;
    float stopBlurEarlyBy = 0;
    bool useEaseCurve = false;
    bool useTimescaleCurve = false;
    float anticipationTimeToReach = 0;
    float anticipationDuration = 0;
    bool randomElasticity = false;
    float elasticity = 0;
    bool stopSoundOnTweenEnd = true;
    float stopSoundAfterDelay = 0;
    TOVU_JSON_RECORD(PlainMembersJson, (waitForCompletion), (endDelay), (stopBlurEarlyBy), (useEaseCurve),
                     (useTimescaleCurve), (anticipationTimeToReach), (anticipationDuration),
                     (randomElasticity), (elasticity), (stopSoundOnTweenEnd), (stopSoundAfterDelay))
};

// Accepts a curve as a bare array of keys or as an object holding them under "keys". A missing or
// null member leaves the given curve alone.
void ReadCurve(const Engine::JsonValue& json, const char* name, Engine::AnimationCurve& into) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, name);
    if (value == nullptr || value->is_null()) {
        return;
    }
    const Engine::JsonValue* keys = value;
    if (value->is_object()) {
        keys = Engine::Detail::FindMember(*value, "keys");
        if (keys == nullptr || keys->is_null()) {
            // An object without keys means an empty curve, unlike a missing member, which keeps
            // the old one.
            into = Engine::AnimationCurve();
            return;
        }
    }
    if (!keys->is_array()) {
        throw Engine::JsonParseError(name, "expected an array of curve keys");
    }
    std::vector<KeyframeJson> read;
    try {
        read = Engine::FromJson<std::vector<KeyframeJson>>(*keys);
    } catch (const Engine::JsonParseError& e) {
        // The inner error knows only its place within the array, so the curve's name is put in
        // front to tell timeCurve from easeCurve.
        throw Engine::JsonParseError(std::string(name) + e.path(), e.problem());
    }
    std::vector<Engine::Keyframe> frames;
    frames.reserve(read.size());
    for (const KeyframeJson& k : read) {
        frames.emplace_back(k.time, k.value, k.inTangent, k.outTangent);
    }
    // The new keys replace the whole curve; they are not merged with the old ones.
    into = Engine::AnimationCurve(std::move(frames));
}

// Takes the ease by name or by number, and leaves it unchanged when the member is missing or null.
void ReadEase(const Engine::JsonValue& json, Engine::Ease& into) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, "easeType");
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (value->is_string()) {
        const std::optional<Engine::Ease> ease = Engine::ParseEase(value->get_ref<const std::string&>());
        if (!ease) {
            throw Engine::JsonParseError("easeType", "not the name of an ease");
        }
        into = *ease;
        return;
    }
    if (value->is_number_integer()) {
        const auto number = value->get<long long>();
        // The range is checked on the wide integer before the cast. InOutBounce serves as the
        // upper bound, so an ease numbered after it would be refused here.
        if (number >= 0 && number <= static_cast<long long>(Engine::Ease::InOutBounce)) {
            into = static_cast<Engine::Ease>(number);
            return;
        }
    }
    // Reached by a number out of range, such as -1, by a fraction such as 1.5, and by other JSON
    // types such as true.
    throw Engine::JsonParseError("easeType", "expected the name or number of an ease");
}

}  // namespace

void ReadReelAnticipationData(const Engine::JsonValue& json, ReelAnticipationData& into) {
    // A null record counts as nothing given and changes nothing.
    if (json.is_null()) {
        return;
    }
    if (!json.is_object()) {
        // The empty path stands for the record itself, as no member is involved yet.
        throw Engine::JsonParseError("", "expected an object, got " + Engine::Detail::DescribeJsonType(json));
    }
    // Starting from the current values is what lets an absent member keep its value when plain is
    // copied back.
    PlainMembersJson plain{into.waitForCompletion,    into.endDelay,           into.stopBlurEarlyBy,
                           into.useEaseCurve,         into.useTimescaleCurve,  into.anticipationTimeToReach,
                           into.anticipationDuration, into.randomElasticity,   into.elasticity,
                           into.stopSoundOnTweenEnd,  into.stopSoundAfterDelay};
    Engine::ReadJson(json, plain);
    // Read everything before writing anything, so a failure leaves the record as it was.
    Engine::AnimationCurve timeCurve = into.timeCurve;
    // Copies, because ReadCurve may succeed for one curve and throw for the other.
    Engine::AnimationCurve easeCurve = into.easeCurve;
    Engine::Ease easeType = into.easeType;
    ReadCurve(json, "timeCurve", timeCurve);
    ReadCurve(json, "easeCurve", easeCurve);
    ReadEase(json, easeType);

    // No parsing is left from here on, so a JSON error can no longer leave the record half
    // updated.
    into.waitForCompletion = plain.waitForCompletion;
    into.endDelay = plain.endDelay;
    into.stopBlurEarlyBy = plain.stopBlurEarlyBy;
    into.useEaseCurve = plain.useEaseCurve;
    into.useTimescaleCurve = plain.useTimescaleCurve;
    into.timeCurve = std::move(timeCurve);
    into.anticipationTimeToReach = plain.anticipationTimeToReach;
    into.anticipationDuration = plain.anticipationDuration;
    into.randomElasticity = plain.randomElasticity;
    into.elasticity = plain.elasticity;
    into.easeType = easeType;
    into.easeCurve = std::move(easeCurve);
    into.stopSoundOnTweenEnd = plain.stopSoundOnTweenEnd;
    into.stopSoundAfterDelay = plain.stopSoundAfterDelay;
}

}  // namespace Tovu::Slot
