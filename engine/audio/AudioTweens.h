#pragma once

#include "engine/tween/Tween.h"

namespace Tovu::Engine {

class AudioSource;
class TweenManager;

// Tweens of an audio source's volume (fades) and pitch. Each targets the source (and is found under its
// GameObject), so it dies quietly with the object. `manager` defaults to the current one (Tweens::Current).
// A null source throws ArgumentNullException.
class AudioTweens {
public:
    static Tween Fade(AudioSource* source, float to, float duration, TweenManager* manager = nullptr);
    static Tween Pitch(AudioSource* source, float to, float duration, TweenManager* manager = nullptr);
};

}  // namespace Tovu::Engine
