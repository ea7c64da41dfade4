/*
 * Plays skeleton clips on numbered tracks, works out the bone poses and turns the visible
 * attachments into draw items. While enabled, Tick runs in the Animators phase: it advances the
 * tracks, rebuilds the pose and then raises the notices gathered in pending_. Pose starts from the
 * skeleton's own values and lays the started tracks over them in rising order, so a higher track
 * wins where both key the same thing. AddDrawItems only reads what the last Pose left in poses_
 * and slots_. Clip indices, slot pointers and cached sprites belong to the current skeleton, so
 * set_skeleton drops them all together.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/Engine.h"
#include "engine/base/Exception.h"
#include "engine/base/Ref.h"
#include "engine/data/AssetDatabase.h"
#include "engine/device/Application.h"
#include "engine/device/Console.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace Tovu::Engine {

namespace {

// Degrees in one radian: multiply to get degrees, divide to get radians.
constexpr double kDegrees = 180.0 / std::numbers::pi;

// The value of keyed vectors at `t`: the first key's before it, the last key's after it, and between two
// keys a straight line (or the earlier key's value when that key steps).
Vec2 Sample(const std::vector<SkeletonData::VectorKey>& keys, double t) {
    // Needs at least one key, sorted by time. The search finds the first key strictly later than
    // t, so a key exactly at t already counts as the earlier one.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](double time, const SkeletonData::VectorKey& k) { return time < k.time; });
    if (next == keys.begin()) {
        return keys.front().value;
    }
    const auto& prev = *(next - 1);
    if (next == keys.end() || prev.step) {
        return prev.value;
    }
    const float span = next->time - prev.time;
    // With keys at 1 and 3, t = 1.5 gives f = 0.25, a quarter of the way to the later value.
    const float f = span > 0 ? static_cast<float>((t - prev.time) / span) : 1.f;
    return Vec2::Lerp(prev.value, next->value, f);
}

// The key in force at `t` of keys that hold their value (visibility, sprites); the first before it.
template <class Key>
const Key& Held(const std::vector<Key>& keys, double t) {
    // As in Sample, the keys must be sorted and not empty. The result refers into the caller's
    // vector and lives only as long as it does.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](double time, const Key& k) { return time < k.time; });
    return next == keys.begin() ? keys.front() : *(next - 1);
}

Color Multiply(Color a, Color b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

}  // namespace

// The angle of the first matrix column (a, c), which is where the bone's x axis points.
float SkeletonAnimation::BonePose::rotation() const {
    return static_cast<float>(std::atan2(c, a) * kDegrees);
}

// The x scale is the length of the first column and so never negative; the determinant carries any
// mirroring into y. A quarter turn with scale (2, 3) has a = 0, b = -3, c = 2, d = 0, so sx = 2,
// det = 6 and y = 3. A bone scaled (-2, 3) reads as (2, -3) with a half turn. When sx is 0 the
// length of the second column is used, to avoid dividing by zero.
Vec2 SkeletonAnimation::BonePose::scale() const {
    const float sx = std::sqrt(a * a + c * c);
    const float det = a * d - b * c;
    return Vec2(sx, sx > 0 ? det / sx : std::sqrt(b * b + d * d));
}

SkeletonAnimation::SkeletonAnimation() {
    set_raycastTarget(false);
}

SkeletonAnimation::~SkeletonAnimation() {
    Engine* engine = Engine::Current();
    // The handler id means something only to the engine that issued it, so nothing is removed when
    // that engine is no longer the current one.
    if (phaseHandler_ != 0 && engine != nullptr && engine == engine_) {
        engine->RemovePhaseHandler(phaseHandler_);
    }
}

void SkeletonAnimation::OnEnable() {
    Engine* engine = Engine::Current();
    // An id of 0 means not registered, which keeps a repeated enable from adding a second handler.
    if (engine != nullptr && phaseHandler_ == 0) {
        engine_ = engine;
        phaseHandler_ = engine->AddPhaseHandler(Phase::Animators, "SkeletonAnimation",
                                                [self = Ref<SkeletonAnimation>(this)] {
                                                    if (SkeletonAnimation* animation = self.Get()) {
                                                        animation->Tick();
                                                    }
                                                });
    }
}

void SkeletonAnimation::OnDisable() {
    Engine* engine = Engine::Current();
    if (phaseHandler_ != 0 && engine != nullptr && engine == engine_) {
        engine->RemovePhaseHandler(phaseHandler_);
    }
    // Reset even when the engine has changed, or the next OnEnable would take the old id for a
    // live registration.
    phaseHandler_ = 0;
}

std::string SkeletonAnimation::ToString() const {
    return (gameObject() ? gameObject()->name() : std::string("?")) + " (SkeletonAnimation)";
}

void SkeletonAnimation::set_skeleton(std::shared_ptr<SkeletonData> skeleton) {
    skeleton_ = std::move(skeleton);
    // Track entries hold clip indices and slots hold pointers into the old skeleton, so none of
    // them may outlive it. Track time scales go with the tracks, and pending notices are dropped
    // without being raised.
    tracks_.clear();
    pending_.clear();
    sprites_.clear();
    poses_.clear();
    locals_.clear();
    slots_.clear();
    if (!skeleton_) {
        return;
    }
    // Loads every picture the skeleton or its clips can show now, because AddDrawItems only looks
    // in sprites_ and never loads.
    for (const auto& a : skeleton_->attachments()) {
        SpriteFor(a.sprite);
    }
    for (const auto& clip : skeleton_->clips()) {
        for (const auto& t : clip.attachments) {
            for (const auto& k : t.sprite) {
                SpriteFor(k.sprite);
            }
        }
    }
    // With no tracks left this gives the skeleton's own pose, so there is something to draw before
    // the first Tick.
    Pose();
}

// Returns the cached sprite for a path, or loads it as a sprite or as a texture wrapped in a new
// sprite. An empty path stands for no picture and gives null.
std::shared_ptr<Sprite> SkeletonAnimation::SpriteFor(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    auto found = sprites_.find(path);
    if (found != sprites_.end()) {
        return found->second;
    }
    std::shared_ptr<Sprite> sprite;
    std::shared_ptr<Object> asset = AssetDatabase::Shared().Load(path);
    if (auto s = std::dynamic_pointer_cast<Sprite>(asset)) {
        sprite = std::move(s);
    } else if (auto texture = std::dynamic_pointer_cast<Texture2D>(asset)) {
        try {
            sprite = Sprite::Create(texture, texture->name());
        } catch (const std::exception&) {
            Console::Error(ToString() + ": the picture \"" + path +
                           "\" cannot be drawn: " + DescribeException(std::current_exception()));
        }
    } else if (asset) {
        Console::Error(ToString() + ": the asset \"" + path + "\" is not a sprite or a texture");
    }
    // Failures are stored as null too, so a bad path is loaded and reported once per skeleton and
    // not at each use.
    sprites_.emplace(path, sprite);
    return sprite;
}

// Creates the tracks up to the requested one on demand: asking for track 3 when there is one makes
// four. An index outside the range is logged and gives null.
SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int track, const char* operation) {
    if (track < 0 || track >= kMaxTracks) {
        Console::Error(ToString() + ": " + operation + " on track " + std::to_string(track) +
                       ", outside 0 to " + std::to_string(kMaxTracks - 1));
        return nullptr;
    }
    if (static_cast<std::size_t>(track) >= tracks_.size()) {
        tracks_.resize(static_cast<std::size_t>(track) + 1);
    }
    return &tracks_[static_cast<std::size_t>(track)];
}

int SkeletonAnimation::ClipIndex(std::string_view clip, int track, const char* operation) const {
    const int index = skeleton_ ? skeleton_->FindClip(clip) : -1;
    if (index < 0) {
        Console::Error(ToString() + ": " + operation + " on track " + std::to_string(track) + ": " +
                       (skeleton_ ? "the skeleton \"" + skeleton_->name() + "\" has no clip \"" +
                                        std::string(clip) + "\""
                                  : "no skeleton is set (clip \"" + std::string(clip) + "\")"));
    }
    return index;
}

// Replaces what the track plays and drops its queue. The clip is checked before the track, so an
// unknown clip changes nothing. The new entry only starts at the next Tick, which is also when its
// Start notice is made.
bool SkeletonAnimation::SetAnimation(int track, std::string_view clip, bool loop) {
    const int index = ClipIndex(clip, track, "SetAnimation");
    Track* t = index >= 0 ? TrackAt(track, "SetAnimation") : nullptr;
    if (t == nullptr) {
        return false;
    }
    // An entry still waiting out its delay never reported Start, so it gets no End either.
    if (t->current && t->current->started) {
        Notice(SkeletonNotice::Kind::End, track, *t->current);
    }
    t->queue.clear();
    Entry entry;
    entry.clip = index;
    entry.loop = loop;
    t->current = entry;
    return true;
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view clip, bool loop, float delay) {
    const int index = ClipIndex(clip, track, "AddAnimation");
    Track* t = index >= 0 ? TrackAt(track, "AddAnimation") : nullptr;
    if (t == nullptr) {
        return false;
    }
    Entry entry;
    entry.clip = index;
    entry.loop = loop;
    // NaN, infinite and negative delays all become 0.
    entry.delay = std::isfinite(delay) && delay > 0 ? delay : 0;
    // On an idle track the delay is a wait before the clip starts. Behind another entry it is
    // instead the play time that entry must reach before handing over, and 0 means the end of its
    // current pass; AdvanceTrack works that out.
    if (!t->current) {
        entry.wait = entry.delay;
        t->current = entry;
    } else {
        t->queue.push_back(entry);
    }
    return true;
}

void SkeletonAnimation::ClearTrack(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) {
        return;
    }
    Track& t = tracks_[static_cast<std::size_t>(track)];
    if (t.current && t.current->started) {
        // Has to come before the reset, since the notice is built from the entry.
        Notice(SkeletonNotice::Kind::End, track, *t.current);
    }
    t.current.reset();
    t.queue.clear();
}

void SkeletonAnimation::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
        ClearTrack(i);
    }
}

std::string SkeletonAnimation::CurrentClip(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) {
        return {};
    }
    const auto& current = tracks_[static_cast<std::size_t>(track)].current;
    // A current entry exists only while a skeleton is set: ClipIndex refuses clips without one,
    // and set_skeleton clears the tracks.
    return current ? skeleton_->clips()[static_cast<std::size_t>(current->clip)].name : std::string();
}

double SkeletonAnimation::TrackTime(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) {
        return 0;
    }
    const auto& current = tracks_[static_cast<std::size_t>(track)].current;
    // Counts on over loops and past the end of the clip: 5 is possible for a clip of length 2.
    return current ? current->elapsed : 0;
}

float SkeletonAnimation::TrackTimeScale(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) {
        return 1;
    }
    return tracks_[static_cast<std::size_t>(track)].timeScale;
}

void SkeletonAnimation::SetTrackTimeScale(int track, float scale) {
    if (Track* t = TrackAt(track, "SetTrackTimeScale")) {
        // Zero, negative and non-finite scales all freeze the track, including a wait that has not
        // run out.
        t->timeScale = std::isfinite(scale) && scale > 0 ? scale : 0;
    }
}

// Throws for an unknown bone, unlike the track methods, which log and carry on: a reference has to
// refer to something.
const SkeletonAnimation::BonePose& SkeletonAnimation::bonePose(std::string_view bone) const {
    const int index = skeleton_ ? skeleton_->FindBone(bone) : -1;
    if (index < 0) {
        throw ArgumentException(ToString() + " has no bone \"" + std::string(bone) + "\"");
    }
    return bonePose(index);
}

// Only queues the notice; Tick raises it later. So End notices made by SetAnimation or ClearTrack
// also wait for the next Tick that is not paused.
void SkeletonAnimation::Notice(SkeletonNotice::Kind kind, int track, const Entry& entry,
                               const SkeletonData::ClipEvent* event) {
    SkeletonNotice n;
    n.kind = kind;
    n.track = track;
    n.clip = skeleton_->clips()[static_cast<std::size_t>(entry.clip)].name;
    if (event != nullptr) {
        n.event = event->name;
        n.text = event->text;
        n.intValue = event->intValue;
    }
    pending_.push_back(std::move(n));
}

void SkeletonAnimation::Tick() {
    if (!skeleton_ || Application::isPaused()) {
        return;
    }
    // Time never runs backwards here; Play expects its target not to lie before the elapsed time.
    const double delta = std::max(0.f, Time::deltaTime());
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
        AdvanceTrack(i, delta * tracks_[static_cast<std::size_t>(i)].timeScale);
    }
    Pose();

    // Raised after the state is complete, so a handler sees this frame's pose and may change the tracks
    // (its changes report at the next update).
    std::vector<SkeletonNotice> notices = std::move(pending_);
    pending_.clear();
    const Ref<SkeletonAnimation> self(this);
    for (const SkeletonNotice& n : notices) {
        // A handler may destroy this component, after which notices_ must not be touched.
        if (!self.Get()) {
            return;
        }
        notices_.Raise(n);
    }
}

// Spends delta on the track: first on the wait of the current entry, then on playing it, and on
// the next entry if a hand-over falls inside the step.
void SkeletonAnimation::AdvanceTrack(int index, double delta) {
    Track& t = tracks_[static_cast<std::size_t>(index)];
    // Each hand-over takes an entry off the queue, so this ends; the bound only guards against a mistake.
    for (std::size_t guard = 0; t.current && guard <= t.queue.size() + 1; ++guard) {
        Entry& e = *t.current;
        if (!e.started) {
            if (e.wait > delta) {
                e.wait -= delta;
                return;
            }
            // Only the time beyond the wait is played: a wait of 0.1 and a delta of 0.25 leave
            // 0.15.
            delta -= e.wait;
            e.wait = 0;
            e.started = true;
            Notice(SkeletonNotice::Kind::Start, index, e);
        }
        const double duration = skeleton_->clips()[static_cast<std::size_t>(e.clip)].duration;
        const double target = e.elapsed + delta;
        if (t.queue.empty()) {
            Play(index, e, target);
            return;
        }
        const Entry& next = t.queue.front();
        // The elapsed time at which the next entry takes over. A delay sets it directly, a loop
        // finishes the pass it is in, and a clip that does not loop runs to its end. A loop of
        // length 2 at 4.5 gives (floor(2.25) + 1) * 2 = 6.
        double handover = 0;
        if (next.delay > 0) {
            handover = next.delay;
        } else if (e.loop && duration > 0) {
            handover = (std::floor(e.elapsed / duration) + 1) * duration;
        } else {
            handover = duration;
        }
        // If the moment has already passed, for example when a clip was queued long after the
        // current one ended, the hand-over happens at once and no time is taken back.
        handover = std::max(handover, e.elapsed);
        if (target < handover) {
            Play(index, e, target);
            return;
        }
        Play(index, e, handover);
        Notice(SkeletonNotice::Kind::End, index, e);
        // The remainder goes to the next entry, so no time is lost: from 1.9 with delta 0.3 and
        // hand-over at 2, the next clip begins with 0.2. The assignment to t.current overwrites
        // the entry that e refers to, so e must not be used after it.
        delta = target - handover;
        t.current = t.queue.front();
        t.queue.pop_front();
    }
}

// Moves the entry to elapsed time e1 and queues the Event and Complete notices passed on the way.
// The pose is not touched here.
void SkeletonAnimation::Play(int track, Entry& entry, double e1) {
    const SkeletonData::Clip& clip = skeleton_->clips()[static_cast<std::size_t>(entry.clip)];
    const double duration = clip.duration;
    double e0 = entry.elapsed;
    // Without progress nothing is marked as moved, so events at time 0 still wait for the first
    // real step.
    if (!(e1 > e0)) {
        return;
    }
    const bool fromStart = !entry.moved;
    entry.moved = true;
    entry.elapsed = e1;
    // The step excludes its start and includes its end, so an event on the border of two steps
    // fires once. The exception is the very first step, which includes its start; otherwise events
    // at time 0 would be missed. It reads e0 by reference and so follows the change made below
    // when passes are skipped.
    auto crossed = [&](double at, bool first) {
        return (at > e0 || (first && fromStart && at == e0)) && at <= e1;
    };

    if (duration <= 0) {
        // A clip without length plays all of itself at once, once.
        if (fromStart) {
            for (const auto& ev : clip.events) {
                Notice(SkeletonNotice::Kind::Event, track, entry, &ev);
            }
            Notice(SkeletonNotice::Kind::Complete, track, entry);
        }
        return;
    }
    if (!entry.loop) {
        for (const auto& ev : clip.events) {
            if (crossed(ev.time, true)) {
                Notice(SkeletonNotice::Kind::Event, track, entry, &ev);
            }
        }
        // True only for the step that reaches the end; later steps keep raising elapsed without a
        // second Complete.
        if (e0 < duration && e1 >= duration) {
            Notice(SkeletonNotice::Kind::Complete, track, entry);
        }
        return;
    }
    // Numbers of the passes holding the start and end of the step. With length 2, a step from 1.5
    // to 4.5 covers passes 0 to 2: Complete comes at 2 and 4, and an event at 0.5 fires at 2.5 and
    // 4.5.
    double p0 = std::floor(e0 / duration);
    const double p1 = std::floor(e1 / duration);
    // After a huge step or with a very short clip, only the latest passes are reported, which
    // bounds the notices of one update. The elapsed time still takes the full step.
    if (p1 - p0 > kMaxPassesPerUpdate) {
        p0 = p1 - kMaxPassesPerUpdate;
        e0 = p0 * duration;
    }
    for (double p = p0; p <= p1; ++p) {
        const double base = p * duration;
        for (const auto& ev : clip.events) {
            if (crossed(base + ev.time, p == p0)) {
                Notice(SkeletonNotice::Kind::Event, track, entry, &ev);
            }
        }
        const double end = base + duration;
        if (end > e0 && end <= e1) {
            Notice(SkeletonNotice::Kind::Complete, track, entry);
        }
    }
}

// Writes only the channels the clip has keys for, so values from the skeleton or from a lower
// track show through in the others.
void SkeletonAnimation::Apply(const SkeletonData::Clip& clip, double time) {
    for (const auto& t : clip.bones) {
        Local& local = locals_[static_cast<std::size_t>(t.bone)];
        if (!t.position.empty()) {
            local.position = Sample(t.position, time);
        }
        if (!t.rotation.empty()) {
            // Angles are keyed in x and blended as plain numbers: halfway from 350 to 10 is 180,
            // not 0.
            local.rotation = Sample(t.rotation, time).x;
        }
        if (!t.scale.empty()) {
            local.scale = Sample(t.scale, time);
        }
    }
    for (const auto& t : clip.attachments) {
        Slot& slot = slots_[static_cast<std::size_t>(t.attachment)];
        if (!t.visible.empty()) {
            slot.visible = Held(t.visible, time).visible;
        }
        if (!t.sprite.empty()) {
            // Points at the path inside the skeleton's data, which stays valid while skeleton_
            // holds it.
            slot.sprite = &Held(t.sprite, time).sprite;
        }
    }
}

// Needs a skeleton; the callers check that. Starting over from the skeleton's own values each time
// means that a cleared track leaves nothing behind.
void SkeletonAnimation::Pose() {
    const auto& bones = skeleton_->bones();
    const auto& attachments = skeleton_->attachments();
    locals_.resize(bones.size());
    for (std::size_t i = 0; i < bones.size(); ++i) {
        locals_[i] = Local{bones[i].position, bones[i].rotation, bones[i].scale};
    }
    slots_.resize(attachments.size());
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        slots_[i] = Slot{attachments[i].visible, &attachments[i].sprite};
    }
    for (const Track& t : tracks_) {
        if (!t.current || !t.current->started) {
            continue;
        }
        const SkeletonData::Clip& clip = skeleton_->clips()[static_cast<std::size_t>(t.current->clip)];
        const double elapsed = t.current->elapsed;
        // A loop wraps, so 5 in a clip of length 2 shows time 1. Other clips stop at their length
        // and hold the last pose.
        const double time = t.current->loop && clip.duration > 0 ? std::fmod(elapsed, clip.duration)
                                                                 : std::min(elapsed, double(clip.duration));
        Apply(clip, time);
    }
    poses_.resize(bones.size());
    // Relies on the order placing parents before children, since each bone reads its parent's
    // finished pose.
    for (int index : skeleton_->updateOrder()) {
        const Local& l = locals_[static_cast<std::size_t>(index)];
        const double radians = l.rotation / kDegrees;
        const float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
        BonePose local;
        // Rotation times scale as a 2x2 matrix with rows (a, b) and (c, d); the scale acts first,
        // along the bone's own axes.
        local.a = cs * l.scale.x;
        local.b = -sn * l.scale.y;
        local.c = sn * l.scale.x;
        local.d = cs * l.scale.y;
        local.translation = l.position;
        const int parent = bones[static_cast<std::size_t>(index)].parent;
        if (parent < 0) {
            poses_[static_cast<std::size_t>(index)] = local;
            continue;
        }
        const BonePose& p = poses_[static_cast<std::size_t>(parent)];
        BonePose world;
        // Parent matrix times local matrix, so the parent's rotation and scale also act on the
        // child.
        world.a = p.a * local.a + p.b * local.c;
        world.b = p.a * local.b + p.b * local.d;
        world.c = p.c * local.a + p.d * local.c;
        world.d = p.c * local.b + p.d * local.d;
        // The child's position is a point in the parent's space, so the whole parent pose is
        // applied to it.
        world.translation = p.Apply(local.translation);
        poses_[static_cast<std::size_t>(index)] = world;
    }
}

void SkeletonAnimation::AddDrawItems(const UiDrawContext& context) const {
    RectTransform* rt = rectTransform();
    // poses_ is filled by Pose together with slots_, so a non-empty poses_ also means that slots_
    // matches the attachments.
    if (!skeleton_ || rt == nullptr || poses_.empty()) {
        return;
    }
    const Vec2 origin = rt->position().xy();
    const Vec2 scale = rt->lossyScale().xy();
    const Color color = finalColor();
    const auto& attachments = skeleton_->attachments();
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const SkeletonData::Attachment& a = attachments[i];
        const Slot& slot = slots_[i];
        if (!slot.visible) {
            continue;
        }
        const BonePose& pose = poses_[static_cast<std::size_t>(a.bone)];
        const Vec2 half = a.size / 2;
        // Goes round the rectangle, starting from the low x, low y corner and then the low x, high
        // y one.
        const Vec2 local[4] = {a.offset - half, Vec2(a.offset.x - half.x, a.offset.y + half.y),
                               a.offset + half, Vec2(a.offset.x + half.x, a.offset.y - half.y)};
        UiDrawItem item;
        item.kind = UiDrawItem::Kind::Image;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (int c = 0; c < 4; ++c) {
            // From bone space to the skeleton's space by the pose, then by the object's world
            // scale and position, and last to pixels.
            const Vec2 p = context.ToPixels(origin + pose.Apply(local[c]).Scale(scale));
            item.corners[static_cast<std::size_t>(c)] = p;
            // The first corner seeds the bounds; starting from the zeros above would stretch them
            // to the pixel origin.
            x0 = c == 0 ? p.x : std::min(x0, p.x);
            y0 = c == 0 ? p.y : std::min(y0, p.y);
            x1 = c == 0 ? p.x : std::max(x1, p.x);
            y1 = c == 0 ? p.y : std::max(y1, p.y);
        }
        item.rect = Rect(x0, y0, x1 - x0, y1 - y0);
        item.color = Multiply(color, a.color);
        // An attachment without a usable picture is still added, with its colour and corners but
        // no sprite or texture set here.
        if (slot.sprite != nullptr && !slot.sprite->empty()) {
            auto found = sprites_.find(*slot.sprite);
            if (found != sprites_.end() && found->second) {
                item.sprite = found->second;
                item.texture = found->second->texture();
                item.uv = found->second->uv();
            }
        }
        context.Add(std::move(item));
    }
}

}  // namespace Tovu::Engine
