/*
 * Builds the volume and pitch tweens from a getter and a setter for the source; both entry points
 * share Make, which checks the source, picks the manager and sets the target.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/base/Exception.h"
#include "engine/base/Ref.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Engine {

namespace {

// Through a Ref: a write after the source is gone throws NullReferenceError, which ends the tween quietly.
template <class Get, class Set>
Tween Make(TweenManager* manager, AudioSource* source, const char* what, float to, float duration, Get get,
           Set set) {
    // Checked before a manager is looked up, so a null source leaves no tween behind; `what`
    // completes the message, as in "AudioTweens.Fade: the audio source is null."
    if (!source) {
        throw ArgumentNullException(std::string("AudioTweens.") + what + ": the audio source is null.");
    }
    Ref<AudioSource> ref(source);
    TweenManager& m = manager ? *manager : Tweens::Current();
    // The lambdas hold copies of ref, get and set, since they can run after Make has returned.
    Tween tween =
        m.To<float>([ref, get] { return get(*ref); }, [ref, set](float v) { set(*ref, v); }, to, duration);
    tween.SetTarget(source);
    return tween;
}

}  // namespace

Tween AudioTweens::Fade(AudioSource* source, float to, float duration, TweenManager* manager) {
    return Make(
        manager, source, "Fade", to, duration, [](AudioSource& s) { return s.volume(); },
        [](AudioSource& s, float v) { s.set_volume(v); });
}

Tween AudioTweens::Pitch(AudioSource* source, float to, float duration, TweenManager* manager) {
    return Make(
        manager, source, "Pitch", to, duration, [](AudioSource& s) { return s.pitch(); },
        [](AudioSource& s, float v) { s.set_pitch(v); });
}

}  // namespace Tovu::Engine
