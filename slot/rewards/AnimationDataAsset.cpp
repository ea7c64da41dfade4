/*
 * Reads the description of a reward's flight from JSON into a GFX::AnimationData, and registers
 * that reader as an asset type. Plain members pass through record structs that start with the
 * current values, so whatever the JSON lacks is kept; eases, curves, burst parameters and the
 * sprite are read one by one after them. A failure is a JsonParseError whose path is put together
 * from the inside out. Results are stored as reading goes on, so an error part way leaves the
 * members read before it changed.
 */
#include "slot/rewards/AnimationDataAsset.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/JsonParseError.h"
#include "engine/tween/Ease.h"
#include "slot/gfx/IconArt.h"

namespace Tovu::Rewards {

namespace {

constexpr const char* kTypeName = "AnimationData";

// A member left out of a key counts as 0, so {"time": 1, "value": 1} gives a key with both
// tangents 0.
struct KeyJson {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    TOVU_JSON_RECORD(KeyJson, (time), (value), (inTangent), (outTangent))
};

// ReadExplodeParams fills this by position, so the member order must match the list there: two
// swapped members of one type would compile and trade values. The curve is not a record member and
// is read by ReadCurve.
struct ExplodeParamsJson {
    std::vector<std::int32_t> amount;
    std::int32_t minRadius = 0;
    std::int32_t maxRadius = 0;
    float createDelay = 0;
    float explodeTime = 0;
    float moveMinDelay = 0;
    float moveMaxDelay = 0;
    float minScale = 0;
    float maxScale = 0;
    std::int32_t minRotation = 0;
    std::int32_t maxRotation = 0;

    TOVU_JSON_RECORD(ExplodeParamsJson, (amount), (minRadius), (maxRadius), (createDelay), (explodeTime),
                     (moveMinDelay), (moveMaxDelay), (minScale), (maxScale), (minRotation), (maxRotation))
};

// Also filled by position, in ReadAnimationData; keep both orders the same.
struct PlainJson {
    float duration = 0;
    bool updateScale = false;
    float endScaleValue = 0;
    bool disableAttractorParams = false;
    std::string soundId;

    TOVU_JSON_RECORD(PlainJson, (duration), (updateScale), (endScaleValue), (disableAttractorParams),
                     (soundId))
};

// A dot goes between names but not before an index: "explodeParams" and "amount" give
// "explodeParams.amount", while "curveX" and "[0].time" give "curveX[0].time". If either side is
// empty, the other is returned alone, which also keeps front() off an empty string.
std::string Join(const std::string& outer, const std::string& inner) {
    if (outer.empty() || inner.empty()) {
        return outer + inner;
    }
    return inner.front() == '[' ? outer + inner : outer + "." + inner;
}

// Runs `read`; a parse error names its member path under `where`.
template <class F>
void Within(const std::string& where, F&& read) {
    try {
        read();
    } catch (const Engine::JsonParseError& e) {
        throw Engine::JsonParseError(Join(where, e.path()), e.problem());
    }
}

void ReadCurve(const Engine::JsonValue& json, const char* name, Engine::AnimationCurve& into,
               const std::string& where) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, name);
    // An explicit null counts as a member left out, so the current curve stays.
    if (value == nullptr || value->is_null()) {
        return;
    }
    const std::string path = Join(where, name);
    if (!value->is_array()) {
        throw Engine::JsonParseError(path, "expected an array of curve keys");
    }
    std::vector<KeyJson> keys;
    // The key array is parsed as a document of its own, so an error in it starts at the index,
    // such as "[0].time". Within puts the curve's path in front.
    Within(path, [&] { keys = Engine::FromJson<std::vector<KeyJson>>(*value); });
    std::vector<Engine::Keyframe> frames;
    frames.reserve(keys.size());
    for (const KeyJson& k : keys) {
        frames.emplace_back(k.time, k.value, k.inTangent, k.outTangent);
    }
    // Replaced only after all keys were read, so a bad key leaves the old curve whole. An empty
    // array does replace it, with a curve without keys.
    into = Engine::AnimationCurve(std::move(frames));
}

void ReadEase(const Engine::JsonValue& json, const char* name, Engine::Ease& into) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, name);
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (value->is_string()) {
        const std::optional<Engine::Ease> ease = Engine::ParseEase(value->get_ref<const std::string&>());
        if (!ease) {
            throw Engine::JsonParseError(name, "not the name of an ease");
        }
        into = *ease;
        return;
    }
    if (value->is_number_integer()) {
        const auto number = value->get<long long>();
        // The range is checked before the cast, with InOutBounce as the highest number accepted. A
        // negative or larger number falls through to the error at the end, as do fractions,
        // booleans, arrays and objects.
        if (number >= 0 && number <= static_cast<long long>(Engine::Ease::InOutBounce)) {
            into = static_cast<Engine::Ease>(number);
            return;
        }
    }
    throw Engine::JsonParseError(name, "expected the name or number of an ease");
}

void ReadExplodeParams(const Engine::JsonValue& json, GFX::ExplodeParams& into) {
    const Engine::JsonValue* value = Engine::Detail::FindMember(json, "explodeParams");
    if (value == nullptr || value->is_null()) {
        return;
    }
    if (!value->is_object()) {
        throw Engine::JsonParseError("explodeParams", "expected an object");
    }
    // Starting from the current values keeps what the JSON omits: {"amount": [1, 0, 0]} changes
    // the amounts and leaves a default minRadius of -200 in place.
    ExplodeParamsJson plain{into.amount,      into.minRadius,    into.maxRadius,    into.createDelay,
                            into.explodeTime, into.moveMinDelay, into.moveMaxDelay, into.minScale,
                            into.maxScale,    into.minRotation,  into.maxRotation};
    Within("explodeParams", [&] { Engine::ReadJson(*value, plain); });
    into.amount = std::move(plain.amount);
    into.minRadius = plain.minRadius;
    into.maxRadius = plain.maxRadius;
    into.createDelay = plain.createDelay;
    into.explodeTime = plain.explodeTime;
    into.moveMinDelay = plain.moveMinDelay;
    into.moveMaxDelay = plain.moveMaxDelay;
    into.minScale = plain.minScale;
    into.maxScale = plain.maxScale;
    into.minRotation = plain.minRotation;
    into.maxRotation = plain.maxRotation;
    // Read from the nested object, so the outer name is passed along; otherwise an error would
    // name only "explodeCurve".
    ReadCurve(*value, "explodeCurve", into.explodeCurve, "explodeParams");
}

}  // namespace

void ReadAnimationData(const Engine::JsonValue& json, GFX::AnimationData& data) {
    // Null leaves `data` untouched, while any other value that is not an object is an error.
    if (json.is_null()) {
        return;
    }
    if (!json.is_object()) {
        throw Engine::JsonParseError("", "expected fly data, got " + Engine::Detail::DescribeJsonType(json));
    }
    PlainJson plain{data.duration, data.updateScale, data.endScaleValue, data.disableAttractorParams,
                    data.soundId};
    Engine::ReadJson(json, plain);
    data.duration = plain.duration;
    data.updateScale = plain.updateScale;
    data.endScaleValue = plain.endScaleValue;
    data.disableAttractorParams = plain.disableAttractorParams;
    data.soundId = std::move(plain.soundId);
    ReadEase(json, "easeX", data.easeX);
    ReadEase(json, "easeY", data.easeY);
    ReadCurve(json, "curveX", data.curveX, "");
    ReadCurve(json, "curveY", data.curveY, "");
    ReadCurve(json, "scaleCurve", data.scaleCurve, "");
    ReadExplodeParams(json, data.explodeParams);
    // Comes last, so a picture is loaded only once everything else was read without an error. A
    // missing or null sprite keeps the current one.
    if (const Engine::JsonValue* sprite = Engine::Detail::FindMember(json, "sprite");
        sprite != nullptr && !sprite->is_null()) {
        if (!sprite->is_string()) {
            throw Engine::JsonParseError("sprite", "expected the path of a picture");
        }
        data.sprite = GFX::IconArt::Load(sprite->get<std::string>());
    }
}

void RegisterAnimationDataAssetType(Engine::AssetTypeRegistry& registry) {
    if (!registry.Has(kTypeName)) {
        registry.Register(
            kTypeName, [] { return std::make_shared<GFX::AnimationData>(); },
            [](Engine::Object& asset, const Engine::JsonValue& json) {
                // The cast is valid only for objects made by the factory above, so both lambdas
                // must name the same type.
                ReadAnimationData(json, static_cast<GFX::AnimationData&>(asset));
            });
    }
}

}  // namespace Tovu::Rewards
