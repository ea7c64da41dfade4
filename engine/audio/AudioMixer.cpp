/*
 * Keeps a table of playing voices and turns it into stereo output at one sample rate. Play works
 * out a start position and a step per output frame; Render then reads each clip at its position,
 * blends neighbouring frames, adds the result to the buffer and moves on by the step, while
 * Advance makes the same move by arithmetic alone. Both drop voices that have run out. Between
 * calls a voice's position stays below its clip's end, and Render indexes the clip without further
 * checks because of that. The table is read and changed only with mutex_ held.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/base/Exception.h"

namespace Tovu::Engine {

namespace {

constexpr double kOne = 4294967296.0;  // 1.0 in 32.32 fixed point

float ClampGain(float gain) {
    return gain > 0.f ? std::min(gain, 1.f) : 0.f;  // NaN and negatives: silent
}

// A rate that is negative or not a number becomes 0, which gives a step of 0 and makes Render and
// Advance pass the voice over.
float ClampPitch(float pitch) {
    return pitch > 0.f ? std::min(pitch, AudioMixer::kMaxPitch) : 0.f;
}

}  // namespace

// The rate is a divisor in StepFor, so a bad one is refused here once and not checked again.
AudioMixer::AudioMixer(int sampleRate) : sampleRate_(sampleRate) {
    if (sampleRate < AudioClip::kMinSampleRate || sampleRate > AudioClip::kMaxSampleRate) {
        throw ArgumentOutOfRangeException("AudioMixer: the sample rate " + std::to_string(sampleRate) +
                                          " Hz is out of range");
    }
    // Play stops at kMaxVoices, so with this room set aside adding a voice never reallocates the
    // table while the audio thread waits for the lock.
    voices_.reserve(kMaxVoices);
}

// A 44.1 kHz clip at pitch 1 on a 48 kHz mixer steps by 0.91875 * 2^32 = 3946001203.2, rounded up
// to 3946001204. Rounding up also means that a tiny positive pitch still moves by at least 1; only
// a clamped pitch of 0 gives 0.
std::uint64_t AudioMixer::StepFor(const AudioClip& clip, float pitch) const {
    // Rounded up: a clip then never outlasts its true length by an output frame (a 44.1 kHz second ends on
    // the 48000th frame at 48 kHz, not the 48001st); the speed-up is below a part per billion.
    const double step = static_cast<double>(ClampPitch(pitch)) * clip.sampleRate() / sampleRate_ * kOne;
    return static_cast<std::uint64_t>(std::ceil(step));
}

// The first position past the clip. The shift keeps the whole frame count only while that count
// fits in 32 bits.
std::uint64_t AudioMixer::End(const Voice& v) {
    return static_cast<std::uint64_t>(v.clip->samples()) << 32;
}

// The caller must hold mutex_, and the pointer is good only until the table next changes. Id 0
// finds nothing, as no voice keeps it once Render lets go of the lock.
AudioMixer::Voice* AudioMixer::Find(VoiceId id) {
    for (auto& v : voices_) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    for (const auto& v : voices_) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

namespace {
// A playhead at `seconds` into a clip of `end` (fixed point), kept inside the clip so that it always names a
// frame that exists.
std::uint64_t PositionAt(const AudioClip& clip, double seconds, std::uint64_t end) {
    // Written as a negation so that a value that is not a number also lands at the start.
    if (!(seconds > 0)) {
        return 0;
    }
    const double fixed = seconds * clip.sampleRate() * kOne;
    // Compared as doubles before the cast, since converting a double too large for 64 bits is
    // undefined. The result, end - 1, is the last fraction of the last frame; `end` must not be 0,
    // or it would wrap.
    if (fixed >= static_cast<double>(end)) {
        return end - 1;
    }
    return std::min(static_cast<std::uint64_t>(fixed), end - 1);
}
}  // namespace

AudioMixer::VoiceId AudioMixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    // An empty clip has an end of 0, which would wrap in PositionAt and be a division by zero when
    // a loop wraps, so it never becomes a voice.
    if (!clip || clip->samples() == 0) {
        return 0;
    }
    std::lock_guard lock(mutex_);
    if (voices_.size() >= kMaxVoices) {
        return 0;
    }
    Voice v;
    // Ids count up and are not handed out again, so an old id cannot reach a newer voice.
    v.id = nextId_++;
    // The order matters: the step is read from `clip` before it is moved away, and End(v) needs
    // v.clip to be set.
    v.step = StepFor(*clip, settings.pitch);
    v.clip = std::move(clip);
    v.position = PositionAt(*v.clip, settings.startSeconds, End(v));
    v.gain = ClampGain(settings.gain);
    v.pitch = ClampPitch(settings.pitch);
    v.loop = settings.loop;
    v.paused = settings.paused;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

void AudioMixer::SetGain(VoiceId id, float gain) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->gain = ClampGain(gain);
    }
}

// The position stays as it is, so the clip carries on from the same spot at the new rate.
void AudioMixer::SetPitch(VoiceId id, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->pitch = ClampPitch(pitch);
        v->step = StepFor(*v->clip, pitch);
    }
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->loop = loop;
    }
}

void AudioMixer::SetPaused(VoiceId id, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->paused = paused;
    }
}

void AudioMixer::Seek(VoiceId id, double seconds) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(id)) {
        v->position = PositionAt(*v->clip, seconds, End(*v));
    }
}

void AudioMixer::Stop(VoiceId id) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

AudioMixer::VoiceState AudioMixer::State(VoiceId id) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(id);
    if (!v) {
        return {};
    }
    return VoiceState{true, v->paused, static_cast<double>(v->position) / kOne / v->clip->sampleRate()};
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return voices_.size();
}

void AudioMixer::Render(float* out, std::size_t frames) noexcept {
    std::fill(out, out + frames * kChannels, 0.f);
    try {
        std::lock_guard lock(mutex_);
        bool anyEnded = false;
        for (Voice& v : voices_) {
            // A voice at rate 0 is left out altogether; mixing it would hold one sample as a
            // constant offset.
            if (v.paused || v.step == 0) {
                continue;
            }
            const AudioClip& clip = *v.clip;
            const float* data = clip.data().data();
            const std::uint64_t length = clip.samples();
            const std::size_t channels = static_cast<std::size_t>(clip.channels());
            const std::uint64_t end = End(v);
            const float gain = v.gain;
            for (std::size_t f = 0; f < frames; ++f) {
                // The upper 32 bits are the frame and the lower 32 the way to the next: position
                // 3.5 gives index 3 and frac 0.5.
                const std::uint64_t index = v.position >> 32;
                const float frac = static_cast<float>(v.position & 0xFFFFFFFFu) * (1.f / 4294967296.f);
                std::uint64_t next = index + 1;
                // Past the last frame a looping clip goes on at its start; any other is silent.
                const bool hasNext = next < length || v.loop;
                if (next >= length) {
                    next = 0;
                }
                for (std::size_t c = 0; c < static_cast<std::size_t>(kChannels); ++c) {
                    // A mono clip feeds its one channel to both outputs.
                    const std::size_t sc = channels == 1 ? 0 : c;
                    const float a = data[index * channels + sc];
                    const float b = hasNext ? data[next * channels + sc] : 0.f;
                    // Halfway between 0.4 and 0.1 at full gain this adds 0.4 + (0.1 - 0.4) * 0.5 =
                    // 0.25.
                    out[f * kChannels + c] += gain * (a + (b - a) * frac);
                }
                v.position += v.step;
                if (v.position >= end) {
                    if (v.loop) {
                        // A remainder, not one subtraction, because a step of up to 16 frames or
                        // more can pass a very short clip several times over.
                        v.position %= end;
                    } else {
                        v.id = 0;  // removed below, after the loop over the voices
                        anyEnded = true;
                        break;
                    }
                }
            }
        }
        if (anyEnded) {
            std::erase_if(voices_, [](const Voice& v) { return v.id == 0; });
        }
    } catch (...) {
        // Nothing above should throw; a failure costs one buffer of silence, never the process.
        std::fill(out, out + frames * kChannels, 0.f);
        return;
    }
    for (std::size_t i = 0; i < frames * kChannels; ++i) {
        float s = out[i];
        // Only a value that is not a number differs from itself, and std::clamp would let it
        // through. Clamping waits until the voices are summed, so 0.9 + 0.9 - 0.9 comes out as
        // 0.9.
        if (!(s == s)) {
            s = 0.f;
        }
        out[i] = std::clamp(s, -1.f, 1.f);
    }
}

void AudioMixer::Advance(std::size_t frames) noexcept {
    try {
        std::lock_guard lock(mutex_);
        // The predicate also does the moving: it returns true just for a voice that has run out,
        // and relies on being applied once to each.
        std::erase_if(voices_, [frames](Voice& v) {
            if (v.paused || v.step == 0) {
                return false;
            }
            const std::uint64_t end = End(v);
            // The product can outgrow 64 bits: 2^40 frames at one clip frame each are 2^72 in
            // fixed point.
            const unsigned __int128 move = static_cast<unsigned __int128>(frames) * v.step;
            if (v.loop) {
                // Reducing the move first makes it fit in 64 bits and keeps the sum below twice
                // `end`.
                v.position = (v.position + static_cast<std::uint64_t>(move % end)) % end;
                return false;
            }
            // Compares with the distance left, so nothing can overflow. Landing exactly on the end
            // counts as ended, as it does in Render.
            if (move >= end - v.position) {
                return true;
            }
            v.position += static_cast<std::uint64_t>(move);
            return false;
        });
    } catch (...) {
        // As in Render: never let a failure leave the device's thread.
    }
}

}  // namespace Tovu::Engine
