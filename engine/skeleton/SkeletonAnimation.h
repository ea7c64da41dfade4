#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Event.h"
#include "engine/base/Math.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Tovu::Engine {

// What a SkeletonAnimation tells its listeners: an entry started on a track, a clip event was crossed, an
// entry finished a pass (every loop end, or the end of a clip that does not loop), or an entry left its
// track (replaced, cleared, or followed by the next queued entry).
struct SkeletonNotice {
    enum class Kind { Start, Event, Complete, End };
    Kind kind = Kind::Start;
    int track = 0;
    std::string clip;
    // Event only.
    std::string event;
    std::string text;
    int intValue = 0;
};

// Plays a SkeletonData on a UI object: bones posed by clips on numbered tracks, drawn as the attachments'
// sprites through the canvas's draw list (so in the window, in snapshots and in the null renderer), in
// hierarchy order like any image, with the graphic's colour, tint and the canvas groups' alpha. Main thread
// only.
//
// Skeleton space: the object's pivot is the origin, one unit is one canvas unit before the object's scale,
// y up, rotations counter-clockwise in degrees. A bone's world transform is its parent's times its own
// local one (translate, rotate, scale); every frame starts from the setup pose of the data.
//
// Tracks 0, 1, ... each play one entry at a time and are applied in index order: a later track overrides
// the bone properties (and attachment visibility and sprites) its clip keys; what no track keys keeps the
// setup pose. An empty track (never set, or cleared) keys nothing.
//  - SetAnimation(track, clip, loop) replaces the track's entry and drops its queue; the entry starts at
//    the next update.
//  - AddAnimation(track, clip, loop, delay) queues an entry. With delay 0 it starts where the entry before
//    it finishes a pass (the end of a clip that does not loop, the next loop end of one that does). With a
//    delay above 0 it starts `delay` seconds after the entry before it started (or, on an empty track, after
//    it was queued), whether or not that one has finished; a clip that ended holds its last pose meanwhile.
//  - ClearTrack(track) empties the track and drops its queue.
// A clip name the skeleton does not have logs an error naming it and changes nothing.
//
// Everything moves in the engine's animators phase, once a frame while the component is enabled and its
// object active, by the frame's game time (Time::deltaTime, so Time::timeScale 0 stops it) times the
// track's time scale; nothing moves while the application is paused. Time left over when an entry hands
// over goes to the next one. In each update a track raises, in time order: Start of an entry that has not
// started, the clip events whose time lies in the span of clip time it moved over (previous, now], an event
// at a clip's very start in the first update that moves the entry, Complete at each pass end crossed, and
// End when the entry leaves. A large step so crosses several loops, each event once per pass (at most
// kMaxPassesPerUpdate passes in one update). Tracks report in index order; End of an entry replaced outside
// the update comes first, at the next update. Notices are raised after the pose is computed, each handler
// on its own guard; a handler may change the tracks (that takes effect at the next update) or destroy the
// component (no more notices are raised). Disabling the component (or deactivating its object) stops it
// where it is; enabled again, it goes on from there.
//
// Each visible attachment is one Image item: its rectangle bounds the attachment's quad, whose turned
// corners go in the item's `corners` (lower-left, upper-left, upper-right, lower-right, as for a glyph).
class SkeletonAnimation : public Graphic {
public:
    static constexpr int kMaxTracks = 16;
    static constexpr int kMaxPassesPerUpdate = 100;

    // The world transform of a bone in skeleton space: x' = a x + b y + tx, y' = c x + d y + ty.
    struct BonePose {
        float a = 1, b = 0, c = 0, d = 1;
        Vec2 translation;
        Vec2 Apply(Vec2 p) const {
            return Vec2(a * p.x + b * p.y + translation.x, c * p.x + d * p.y + translation.y);
        }
        float rotation() const;  // degrees
        Vec2 scale() const;
    };

    SkeletonAnimation();
    ~SkeletonAnimation() override;

    const std::shared_ptr<SkeletonData>& skeleton() const { return skeleton_; }
    // Binds a skeleton (or none): every track emptied without notices, the pose back to the setup pose and
    // the sprites of its attachments and sprite keys looked up in the resources (a Sprite, or a Texture2D
    // drawn whole; a missing one draws a plain box and logs the database's warning).
    void set_skeleton(std::shared_ptr<SkeletonData> skeleton);

    bool SetAnimation(int track, std::string_view clip, bool loop);
    bool AddAnimation(int track, std::string_view clip, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    // The clip playing (or waiting to start) on the track; empty when the track is empty.
    std::string CurrentClip(int track) const;
    // Seconds the track's entry has played (across loops); 0 on an empty track.
    double TrackTime(int track) const;
    float TrackTimeScale(int track) const;
    void SetTrackTimeScale(int track, float scale);  // 0 or more

    // Start, Event, Complete and End of every track.
    Event<const SkeletonNotice&>& notices() { return notices_; }

    // The pose of the last update (the setup pose before the first).
    const BonePose& bonePose(int bone) const { return poses_.at(static_cast<std::size_t>(bone)); }
    const BonePose& bonePose(std::string_view bone) const;
    bool IsAttachmentVisible(int attachment) const {
        return slots_.at(static_cast<std::size_t>(attachment)).visible;
    }

    void AddDrawItems(const UiDrawContext& context) const override;

    std::string ToString() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Entry {
        int clip = -1;
        bool loop = false;
        float delay = 0;
        double elapsed = 0;  // seconds played
        double wait = 0;     // on an empty track: seconds before it starts
        bool started = false;
        bool moved = false;  // time has passed since it started
    };
    struct Track {
        std::optional<Entry> current;
        std::deque<Entry> queue;
        float timeScale = 1;
    };
    struct Local {
        Vec2 position;
        float rotation = 0;
        Vec2 scale{1, 1};
    };
    struct Slot {
        bool visible = true;
        const std::string* sprite = nullptr;  // the sprite path in force (into the data)
    };

    Track* TrackAt(int track, const char* operation);
    int ClipIndex(std::string_view clip, int track, const char* operation) const;
    void Tick();
    void AdvanceTrack(int index, double delta);
    // Moves the entry from e0 to e1 seconds, queuing its events and pass ends.
    void Play(int track, Entry& entry, double e1);
    void Pose();
    void Apply(const SkeletonData::Clip& clip, double time);
    void Notice(SkeletonNotice::Kind kind, int track, const Entry& entry,
                const SkeletonData::ClipEvent* event = nullptr);
    std::shared_ptr<Sprite> SpriteFor(const std::string& path);

    std::shared_ptr<SkeletonData> skeleton_;
    std::vector<Track> tracks_;
    std::vector<BonePose> poses_;
    std::vector<Local> locals_;  // this frame's local transforms
    std::vector<Slot> slots_;    // per attachment
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::vector<SkeletonNotice> pending_;  // raised at the next update
    Event<const SkeletonNotice&> notices_{RaisePolicy::Guarded, "SkeletonAnimation.notices"};
    std::uint64_t phaseHandler_ = 0;
    const void* engine_ = nullptr;
};

}  // namespace Tovu::Engine
