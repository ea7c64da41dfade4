/*
 * Turns a skeleton's JSON into checked, indexed data. Reading goes in stages: list sizes are
 * checked on the raw JSON, the JSON is converted into plain records, and the records are checked
 * and copied into a local skeleton whose lists replace this one's at the very end. Names become
 * indices on the way, so bones come before attachments and both before clips. A problem throws a
 * JsonParseError with the path of the member at fault, such as clips[0].events[3].time. Lookups by
 * name return -1 when nothing matches.
 */
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonParseError.h"

namespace Tovu::Engine {

namespace {

// The file's shape as written; checked and turned into the indexed form below.
struct BoneRecord {
    std::string name;
    // Optional so that a bone without a parent differs from one that names an empty parent, which
    // is refused as unknown.
    std::optional<std::string> parent;
    double x = 0;
    double y = 0;
    double rotation = 0;
    // The scale defaults to 1, unlike the other numbers, so a bone that gives none keeps its size.
    double scaleX = 1;
    double scaleY = 1;
    TOVU_JSON_RECORD(BoneRecord, (name), (parent), (x), (y), (rotation), (scaleX), (scaleY))
};

struct AttachmentRecord {
    std::string name;
    std::string bone;
    std::string sprite;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    int order = 0;
    Color color = Color::White();
    bool visible = true;
    TOVU_JSON_RECORD(AttachmentRecord, (name), (bone), (sprite), (x), (y), (width), (height), (order),
                     (color), (visible))
};

// One shape serves every kind of key: rotation keys use `value`, position and scale keys `x` and
// `y`, attachment keys `visible` or `sprite`. Members left out keep these defaults, so a scale key
// that gives only x has y 0. The time has no default, so that its absence can be reported.
struct KeyRecord {
    std::optional<double> time;
    double value = 0;
    double x = 0;
    double y = 0;
    bool step = false;
    bool visible = true;
    std::string sprite;
    TOVU_JSON_RECORD(KeyRecord, (time), (value), (x), (y), (step), (visible), (sprite))
};

struct BoneTimelineRecord {
    std::string bone;
    std::vector<KeyRecord> position;
    std::vector<KeyRecord> rotation;
    std::vector<KeyRecord> scale;
    TOVU_JSON_RECORD(BoneTimelineRecord, (bone), (position), (rotation), (scale))
};

struct AttachmentTimelineRecord {
    std::string attachment;
    std::vector<KeyRecord> visible;
    std::vector<KeyRecord> sprite;
    TOVU_JSON_RECORD(AttachmentTimelineRecord, (attachment), (visible), (sprite))
};

struct EventRecord {
    std::optional<double> time;
    std::string name;
    std::string text;
    int intValue = 0;
    // The JSON member is called "int", which C++ reserves, so the field needs another name.
    TOVU_JSON_RECORD(EventRecord, (time), (name), (text), (intValue, "int"))
};

struct ClipRecord {
    std::string name;
    // Absent means that the length is taken from the clip's latest key or event; 0 written out is
    // a real duration.
    std::optional<double> duration;
    std::vector<BoneTimelineRecord> bones;
    std::vector<AttachmentTimelineRecord> attachments;
    std::vector<EventRecord> events;
    TOVU_JSON_RECORD(ClipRecord, (name), (duration), (bones), (attachments), (events))
};

struct SkeletonRecord {
    std::vector<BoneRecord> bones;
    std::vector<AttachmentRecord> attachments;
    std::vector<ClipRecord> clips;
    TOVU_JSON_RECORD(SkeletonRecord, (bones), (attachments), (clips))
};

// Builds paths for error messages: At("", "clips", 0) gives "clips[0]", and At("clips[0]",
// "events", 3) gives "clips[0].events[3]". The empty base stands for the top of the document and
// takes no dot.
std::string At(const std::string& base, const char* member, std::size_t index) {
    return base + (base.empty() ? "" : ".") + member + "[" + std::to_string(index) + "]";
}

std::string Member(const std::string& base, const char* member) {
    return base + (base.empty() ? "" : ".") + member;
}

// Marked noreturn because callers carry on below it as if the check had passed, for instance using
// an index that was just found to be negative.
[[noreturn]] void Fail(const std::string& path, const std::string& problem) {
    throw JsonParseError(path, problem);
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The size of an array member before it is read into records, so that an oversized one is refused first.
std::size_t ArraySize(const JsonValue& object, const char* member) {
    // A member that is missing or not an array counts as 0 and passes the size check; its type is
    // left to the conversion into records.
    const JsonValue* value = object.is_object() ? Detail::FindMember(object, member) : nullptr;
    return value != nullptr && value->is_array() ? value->size() : 0;
}

void CheckCount(std::size_t count, std::size_t max, const std::string& path, const char* what) {
    // A count equal to the limit is still accepted.
    if (count > max) {
        Fail(path,
             std::to_string(count) + " " + what + " is more than the " + std::to_string(max) + " allowed");
    }
}

void CheckName(const std::string& name, const std::string& path, const char* what) {
    if (name.empty()) {
        Fail(path, std::string("a ") + what + " needs a name");
    }
    if (name.size() > SkeletonData::kMaxNameLength) {
        Fail(path, std::string("a ") + what + "'s name is longer than " +
                       std::to_string(SkeletonData::kMaxNameLength) + " characters");
    }
}

float Finite(double value, const std::string& path) {
    // Both tests are needed: NaN compares false with everything and would slip past the bound
    // alone. The bound also refuses finite values beyond a billion, well before the narrowing to
    // float could overflow.
    if (!std::isfinite(value) || std::abs(value) > 1e9) {
        Fail(path, "must be a finite number");
    }
    return static_cast<float>(value);
}

// The keys' times, checked: present, within the clip, in order. Returns the latest time.
template <class Key>
void ReadTimes(const std::vector<KeyRecord>& records, const std::string& path, std::vector<Key>& out,
               std::size_t& total) {
    // `out` must come in empty. It ends with one key per record at the same index, and callers
    // rely on that to fill in the values afterwards.
    CheckCount(records.size(), SkeletonData::kMaxKeysPerTrack, path, "keys");
    // `total` is the caller's running count over all clips, so many lists that are each within
    // their own limit can still be refused together. Both limits are checked before memory is
    // reserved.
    total += records.size();
    CheckCount(total, SkeletonData::kMaxKeysPerSkeleton, path, "keys in the skeleton");
    out.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string keyPath = path + "[" + std::to_string(i) + "]";
        const KeyRecord& r = records[i];
        // Checked first, as the tests below read the value inside the optional.
        if (!r.time) {
            Fail(Member(keyPath, "time"), "a key needs a time");
        }
        if (!std::isfinite(*r.time) || *r.time < 0 || *r.time > SkeletonData::kMaxDuration) {
            Fail(Member(keyPath, "time"), "a key's time must be 0 to " +
                                              std::to_string(static_cast<int>(SkeletonData::kMaxDuration)) +
                                              " seconds");
        }
        // The order is required rather than repaired by sorting; LatestTime depends on it when it
        // takes the last key as the latest.
        if (!out.empty() && *r.time < out.back().time) {
            Fail(Member(keyPath, "time"), "keys must be in time order (" + DumpJsonText(JsonValue(*r.time)) +
                                              " comes after " + DumpJsonText(JsonValue(out.back().time)) +
                                              ")");
        }
        // Only the time is set here, since it is the one member that all key types share.
        Key key;
        key.time = static_cast<float>(*r.time);
        out.push_back(std::move(key));
    }
}

// Reads all times first, so a bad time anywhere in the list is reported before a bad value. With
// `angle` set, the degrees go into x and y is 0, which lets rotations share the key type of
// positions and scales.
std::vector<SkeletonData::VectorKey> ReadVectorKeys(const std::vector<KeyRecord>& records,
                                                    const std::string& path, bool angle, std::size_t& total) {
    std::vector<SkeletonData::VectorKey> keys;
    ReadTimes(records, path, keys, total);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string keyPath = path + "[" + std::to_string(i) + "]";
        keys[i].step = records[i].step;
        keys[i].value = angle ? Vec2(Finite(records[i].value, Member(keyPath, "value")), 0)
                              : Vec2(Finite(records[i].x, Member(keyPath, "x")),
                                     Finite(records[i].y, Member(keyPath, "y")));
    }
    return keys;
}

// Looks only at the last key, which is enough because ReadTimes refuses keys out of order. An
// empty list leaves the time as it was, so calls can be nested over several lists.
float LatestTime(float latest, const auto& keys) {
    return keys.empty() ? latest : std::max(latest, keys.back().time);
}

}  // namespace

// If Read throws, the new object is dropped and the caller gets the exception, never a half-read
// skeleton.
std::shared_ptr<SkeletonData> SkeletonData::FromJson(const JsonValue& json) {
    auto data = std::make_shared<SkeletonData>();
    data->Read(json);
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::FromJsonText(std::string_view text) {
    return FromJson(ParseJsonText(text));
}

void SkeletonData::RegisterAssetType(AssetTypeRegistry& registry) {
    // Gives the registry a way to create an empty skeleton and a way to fill it. The cast relies
    // on the registry passing the second function an object made by the first.
    registry.Register(
        kTypeName, [] { return std::make_shared<SkeletonData>(); },
        [](Object& asset, const JsonValue& json) { static_cast<SkeletonData&>(asset).Read(json); });
}

std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
    // Registers the type on first use, so loading a skeleton needs no setup call beforehand.
    if (!AssetTypeRegistry::Shared().Has(kTypeName)) {
        RegisterAssetType();
    }
    return AssetDatabase::Shared().Load<SkeletonData>(path);
}

// A linear search; Read refuses duplicate names, so the first match is the only one. Read also
// calls it on the skeleton it is still building, where it sees just the bones added so far.
int SkeletonData::FindBone(std::string_view name) const {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        if (bones_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The index refers to the list sorted by draw order, not to the order in the JSON.
int SkeletonData::FindAttachment(std::string_view name) const {
    for (std::size_t i = 0; i < attachments_.size(); ++i) {
        if (attachments_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int SkeletonData::FindClip(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void SkeletonData::Read(const JsonValue& json) {
    if (!json.is_object()) {
        Fail("", "a skeleton is a JSON object");
    }
    CheckCount(ArraySize(json, "bones"), kMaxBones, "bones", "bones");
    CheckCount(ArraySize(json, "attachments"), kMaxAttachments, "attachments", "attachments");
    CheckCount(ArraySize(json, "clips"), kMaxClips, "clips", "clips");
    // The lists inside each clip get the same early check. Key lists are counted later, in
    // ReadTimes, where the running total is at hand.
    if (const JsonValue* clips = Detail::FindMember(json, "clips"); clips != nullptr && clips->is_array()) {
        for (std::size_t i = 0; i < clips->size(); ++i) {
            const JsonValue& clip = (*clips)[i];
            const std::string path = At("", "clips", i);
            CheckCount(ArraySize(clip, "bones"), kMaxBones, Member(path, "bones"), "bone tracks");
            CheckCount(ArraySize(clip, "attachments"), kMaxAttachments, Member(path, "attachments"),
                       "attachment tracks");
            CheckCount(ArraySize(clip, "events"), kMaxEventsPerClip, Member(path, "events"), "events");
        }
    }
    // The qualified name is needed: inside this class a plain FromJson finds the static member
    // first and hides the namespace's template.
    const auto record = Tovu::Engine::FromJson<SkeletonRecord>(json);

    // Everything goes into locals first, so a failure leaves this skeleton as it was.
    SkeletonData out;
    if (record.bones.empty()) {
        Fail("bones", "a skeleton needs at least one bone");
    }
    // A first pass adds every bone without its parent, so that a bone may name a parent listed
    // after it.
    for (std::size_t i = 0; i < record.bones.size(); ++i) {
        const BoneRecord& r = record.bones[i];
        const std::string path = At("", "bones", i);
        CheckName(r.name, Member(path, "name"), "bone");
        // Runs before the bone is added, so a match is always an earlier bone and never this one.
        if (out.FindBone(r.name) >= 0) {
            Fail(Member(path, "name"), "a second bone named " + Quoted(r.name));
        }
        Bone bone;
        bone.name = r.name;
        bone.position = Vec2(Finite(r.x, Member(path, "x")), Finite(r.y, Member(path, "y")));
        bone.rotation = Finite(r.rotation, Member(path, "rotation"));
        bone.scale = Vec2(Finite(r.scaleX, Member(path, "scaleX")), Finite(r.scaleY, Member(path, "scaleY")));
        out.bones_.push_back(std::move(bone));
    }
    for (std::size_t i = 0; i < record.bones.size(); ++i) {
        const BoneRecord& r = record.bones[i];
        // Bones are stored in the order of the records, so index i is the same bone in both lists.
        // A bone that names no parent is skipped; the ordering below takes a negative parent as a
        // root.
        if (r.parent) {
            const int parent = out.FindBone(*r.parent);
            if (parent < 0) {
                Fail(Member(At("", "bones", i), "parent"),
                     "bone " + Quoted(r.name) + " names an unknown parent " + Quoted(*r.parent));
            }
            out.bones_[i].parent = parent;
        }
    }
    // Parents before children; a bone still waiting once no more can be placed sits on a cycle.
    std::vector<char> placed(out.bones_.size(), 0);
    // Each pass places the bones whose parent is already placed. With hand (child of arm), arm
    // (child of root) and root listed in that order, the passes place root, then arm, then hand,
    // giving 2, 1, 0. A list with parents first is done in one pass. Bones keep their indices;
    // only this order differs.
    while (out.updateOrder_.size() < out.bones_.size()) {
        const std::size_t before = out.updateOrder_.size();
        for (std::size_t i = 0; i < out.bones_.size(); ++i) {
            const int parent = out.bones_[i].parent;
            if (!placed[i] && (parent < 0 || placed[static_cast<std::size_t>(parent)])) {
                placed[i] = 1;
                out.updateOrder_.push_back(static_cast<int>(i));
            }
        }
        // A pass without progress would repeat forever. At least one bone is unplaced at this
        // point, so the search below finds it and Fail leaves the loop.
        if (out.updateOrder_.size() == before) {
            for (std::size_t i = 0; i < out.bones_.size(); ++i) {
                if (!placed[i]) {
                    Fail(Member(At("", "bones", i), "parent"),
                         "bone " + Quoted(out.bones_[i].name) + " is its own ancestor (a cycle of parents)");
                }
            }
        }
    }

    for (std::size_t i = 0; i < record.attachments.size(); ++i) {
        const AttachmentRecord& r = record.attachments[i];
        const std::string path = At("", "attachments", i);
        CheckName(r.name, Member(path, "name"), "attachment");
        if (out.FindAttachment(r.name) >= 0) {
            Fail(Member(path, "name"), "a second attachment named " + Quoted(r.name));
        }
        Attachment a;
        a.name = r.name;
        a.bone = out.FindBone(r.bone);
        if (a.bone < 0) {
            Fail(Member(path, "bone"),
                 "attachment " + Quoted(r.name) + " names an unknown bone " + Quoted(r.bone));
        }
        // Only the length is checked. An empty path is allowed and means an attachment without a
        // picture, as is a path that no resource answers to.
        if (r.sprite.size() > kMaxNameLength) {
            Fail(Member(path, "sprite"), "a sprite path is longer than " + std::to_string(kMaxNameLength));
        }
        a.sprite = r.sprite;
        a.offset = Vec2(Finite(r.x, Member(path, "x")), Finite(r.y, Member(path, "y")));
        a.size = Vec2(Finite(r.width, Member(path, "width")), Finite(r.height, Member(path, "height")));
        // A size of 0 passes; only negative sizes are refused.
        if (a.size.x < 0 || a.size.y < 0) {
            Fail(Member(path, "width"), "attachment " + Quoted(r.name) + " has a negative size");
        }
        a.order = r.order;
        a.color = r.color;
        a.visible = r.visible;
        out.attachments_.push_back(std::move(a));
    }
    // Must happen before the clips are read, because their timelines store indices into this list
    // and a later sort would point them at other attachments. With body at order 1 and fist at
    // order 0, fist becomes 0 and body 1. The stable sort keeps the written order among equal
    // ones.
    std::stable_sort(out.attachments_.begin(), out.attachments_.end(),
                     [](const Attachment& a, const Attachment& b) { return a.order < b.order; });

    // Declared outside the loop because the limit covers the keys of all clips together.
    std::size_t totalKeys = 0;
    for (std::size_t ci = 0; ci < record.clips.size(); ++ci) {
        const ClipRecord& r = record.clips[ci];
        const std::string path = At("", "clips", ci);
        CheckName(r.name, Member(path, "name"), "clip");
        if (out.FindClip(r.name) >= 0) {
            Fail(Member(path, "name"), "a second clip named " + Quoted(r.name));
        }
        Clip clip;
        clip.name = r.name;
        // Collects the latest time of any key or event in the clip. It starts at 0, so an empty
        // clip without a duration lasts 0 seconds.
        float latest = 0;
        for (std::size_t bi = 0; bi < r.bones.size(); ++bi) {
            const BoneTimelineRecord& tr = r.bones[bi];
            const std::string trackPath = At(path, "bones", bi);
            BoneTimeline t;
            t.bone = out.FindBone(tr.bone);
            if (t.bone < 0) {
                Fail(Member(trackPath, "bone"),
                     "clip " + Quoted(r.name) + " keys an unknown bone " + Quoted(tr.bone));
            }
            t.position = ReadVectorKeys(tr.position, Member(trackPath, "position"), false, totalKeys);
            // The flag tells the reader to take each key's `value` as an angle; the other two
            // lists read x and y.
            t.rotation = ReadVectorKeys(tr.rotation, Member(trackPath, "rotation"), true, totalKeys);
            t.scale = ReadVectorKeys(tr.scale, Member(trackPath, "scale"), false, totalKeys);
            latest = LatestTime(LatestTime(LatestTime(latest, t.position), t.rotation), t.scale);
            clip.bones.push_back(std::move(t));
        }
        for (std::size_t ai = 0; ai < r.attachments.size(); ++ai) {
            const AttachmentTimelineRecord& tr = r.attachments[ai];
            const std::string trackPath = At(path, "attachments", ai);
            AttachmentTimeline t;
            // Resolved against the sorted list, so the index fits the draw order used at run time.
            t.attachment = out.FindAttachment(tr.attachment);
            if (t.attachment < 0) {
                Fail(Member(trackPath, "attachment"),
                     "clip " + Quoted(r.name) + " keys an unknown attachment " + Quoted(tr.attachment));
            }
            ReadTimes(tr.visible, Member(trackPath, "visible"), t.visible, totalKeys);
            // ReadTimes has made exactly one key per record, so the same index is valid in both
            // lists.
            for (std::size_t k = 0; k < tr.visible.size(); ++k) {
                t.visible[k].visible = tr.visible[k].visible;
            }
            ReadTimes(tr.sprite, Member(trackPath, "sprite"), t.sprite, totalKeys);
            for (std::size_t k = 0; k < tr.sprite.size(); ++k) {
                if (tr.sprite[k].sprite.size() > kMaxNameLength) {
                    Fail(Member(At(trackPath, "sprite", k), "sprite"),
                         "a sprite path is longer than " + std::to_string(kMaxNameLength));
                }
                t.sprite[k].sprite = tr.sprite[k].sprite;
            }
            latest = LatestTime(LatestTime(latest, t.visible), t.sprite);
            clip.attachments.push_back(std::move(t));
        }
        for (std::size_t ei = 0; ei < r.events.size(); ++ei) {
            const EventRecord& er = r.events[ei];
            const std::string eventPath = At(path, "events", ei);
            // The missing time is tested first, since the later conditions read the value. Unlike
            // keys, events may be written in any order.
            if (!er.time || !std::isfinite(*er.time) || *er.time < 0 || *er.time > kMaxDuration) {
                Fail(Member(eventPath, "time"), "an event needs a time of 0 or more seconds");
            }
            CheckName(er.name, Member(eventPath, "name"), "event");
            if (er.text.size() > kMaxTextLength) {
                Fail(Member(eventPath, "text"),
                     "an event's text is longer than " + std::to_string(kMaxTextLength));
            }
            clip.events.push_back(ClipEvent{static_cast<float>(*er.time), er.name, er.text, er.intValue});
            // Compared one by one, because the events are not sorted yet and the last need not be
            // the latest.
            latest = std::max(latest, clip.events.back().time);
        }
        // Puts the events in time order for playback; events at the same time keep the order in
        // which they were written.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        if (r.duration) {
            if (!std::isfinite(*r.duration) || *r.duration < 0 || *r.duration > kMaxDuration) {
                Fail(Member(path, "duration"),
                     "clip " + Quoted(r.name) + " has a duration that is negative or over the limit");
            }
            // `latest` is a float while the duration is still a double. A key at 0.1 becomes about
            // 0.1000000015 as a float, so without the small allowance a clip of duration 0.1 would
            // be refused for a key at its very end.
            if (*r.duration + 1e-6 < latest) {
                Fail(Member(path, "duration"),
                     "clip " + Quoted(r.name) + " has keys or events after its end");
            }
            clip.duration = static_cast<float>(*r.duration);
        } else {
            // With keys at 0.25 and 0.5 and an event at 0.75, the clip lasts 0.75 s.
            clip.duration = latest;
        }
        out.clips_.push_back(std::move(clip));
    }

    // All checks are behind us, so the four lists are replaced together. They hold indices into
    // one another, and mixing old and new ones would break those.
    bones_ = std::move(out.bones_);
    updateOrder_ = std::move(out.updateOrder_);
    attachments_ = std::move(out.attachments_);
    clips_ = std::move(out.clips_);
}

}  // namespace Tovu::Engine
