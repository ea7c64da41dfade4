#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Object.h"
#include "engine/data/AssetTypeRegistry.h"
#include "engine/data/Json.h"

namespace Tovu::Engine {

// A 2D skeleton as data: a tree of bones, the sprites they carry and the named clips that move them. A data
// asset (shared by every SkeletonAnimation that plays it, never changed after loading), read from
// "<path>.json" through the AssetDatabase with "$type": "SkeletonData". docs/skeleton-format.md describes
// the file; in short:
//
//   {"$type": "SkeletonData",
//    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 10, "rotation": 45, "scaleX": 2}],
//    "attachments": [{"name": "armPic", "bone": "arm", "sprite": "Textures/Arm", "width": 20, "height": 6,
//                     "order": 1, "color": {"r": 1, "g": 0.5, "b": 0.5, "a": 1}}],
//    "clips": [{"name": "wave", "duration": 1,
//               "bones": [{"bone": "arm", "rotation": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}],
//               "attachments": [{"attachment": "armPic", "visible": [{"time": 0.5, "visible": false}]}],
//               "events": [{"time": 0.5, "name": "hit", "text": "left", "int": 2}]}]}
//
// A file that breaks a rule (an unknown parent or bone, a cycle, keys out of time order, a negative
// duration, a count over the limits below ...) does not load: the JsonParseError names the member and the
// item, and the AssetDatabase's error line names the asset. Nothing of a failed file is kept.
class SkeletonData : public Object {
public:
    static constexpr const char* kTypeName = "SkeletonData";

    // Limits that keep a hostile file from taking the memory or the frame.
    static constexpr std::size_t kMaxBones = 256;
    static constexpr std::size_t kMaxAttachments = 512;
    static constexpr std::size_t kMaxClips = 256;
    static constexpr std::size_t kMaxKeysPerTrack = 4096;
    static constexpr std::size_t kMaxKeysPerSkeleton = 100000;
    static constexpr std::size_t kMaxEventsPerClip = 1024;
    static constexpr std::size_t kMaxNameLength = 256;
    static constexpr std::size_t kMaxTextLength = 4096;
    static constexpr double kMaxDuration = 3600;

    struct Bone {
        std::string name;
        int parent = -1;  // index into bones(); -1 for a root
        Vec2 position;
        float rotation = 0;  // degrees, counter-clockwise
        Vec2 scale{1, 1};
    };
    struct Attachment {
        std::string name;
        int bone = 0;
        std::string sprite;  // resource path; empty draws a plain box in `color`
        Vec2 offset;         // of the centre, in the bone's space
        Vec2 size;
        int order = 0;  // draw order, lower first
        Color color = Color::White();
        bool visible = true;
    };
    // A key of a position or scale track (x, y) or of a rotation track (x holds the degrees).
    struct VectorKey {
        float time = 0;
        Vec2 value;
        bool step = false;  // hold this value until the next key instead of moving towards it
    };
    struct BoneTimeline {
        int bone = 0;
        std::vector<VectorKey> position;
        std::vector<VectorKey> rotation;
        std::vector<VectorKey> scale;
    };
    struct VisibilityKey {
        float time = 0;
        bool visible = true;
    };
    struct SpriteKey {
        float time = 0;
        std::string sprite;
    };
    struct AttachmentTimeline {
        int attachment = 0;
        std::vector<VisibilityKey> visible;
        std::vector<SpriteKey> sprite;
    };
    struct ClipEvent {
        float time = 0;
        std::string name;
        std::string text;
        int intValue = 0;
    };
    struct Clip {
        std::string name;
        float duration = 0;
        std::vector<BoneTimeline> bones;
        std::vector<AttachmentTimeline> attachments;
        std::vector<ClipEvent> events;  // in time order (file order among equal times)
    };

    SkeletonData() = default;

    // A skeleton from its JSON form ("$type" is not required here); JsonParseError when it breaks a rule.
    static std::shared_ptr<SkeletonData> FromJson(const JsonValue& json);
    static std::shared_ptr<SkeletonData> FromJsonText(std::string_view text);

    // Makes "SkeletonData" a kind of asset the AssetDatabase reads. Load does it on first use.
    static void RegisterAssetType(AssetTypeRegistry& registry = AssetTypeRegistry::Shared());
    // The skeleton at a resource path through AssetDatabase::Shared(); null (with its log line) when it is
    // missing, does not load or is another kind of asset.
    static std::shared_ptr<SkeletonData> Load(const std::string& path);

    const std::vector<Bone>& bones() const { return bones_; }
    // Bone indices with every parent before its children.
    const std::vector<int>& updateOrder() const { return updateOrder_; }
    // In draw order.
    const std::vector<Attachment>& attachments() const { return attachments_; }
    const std::vector<Clip>& clips() const { return clips_; }

    int FindBone(std::string_view name) const;
    int FindAttachment(std::string_view name) const;
    int FindClip(std::string_view name) const;

private:
    void Read(const JsonValue& json);

    std::vector<Bone> bones_;
    std::vector<int> updateOrder_;
    std::vector<Attachment> attachments_;
    std::vector<Clip> clips_;
};

}  // namespace Tovu::Engine
