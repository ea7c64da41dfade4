/*
 * Plays one piece of music at a time on a small pool of audio sources and crossfades by moving to
 * a second one. `activeSource` marks the source that carries the current music, while one fading
 * out keeps playing until its tween stops it. The music switch gates every start, and changes to
 * it arrive through a subscription held while the component is enabled.
 */
#include "slot/sound/MusicPlayer.h"

#include "engine/audio/AudioTweens.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/TweenKey.h"
#include "engine/tween/Tweens.h"

namespace Tovu::Audio {

namespace {

// A fade still running on a source would fight the one about to start (or stop the music just set on it).
void KillSourceTweens(Engine::AudioSource* source) {
    Engine::Tweens::Kill(Engine::TweenKey(source));
}

}  // namespace

void MusicPlayer::Awake() {
    gameObject()->manager().DontDestroyOnLoad(gameObject());
    // The stored setting is loaded before MusicOn is asked, so the first decision to play rests on
    // it.
    if (musicOn) {
        musicOn->Load();
    }
    if (MusicOn()) {
        Play(defaultMusic, 0);
    }
}

void MusicPlayer::OnEnable() {
    if (musicOn) {
        subscriptions_.Add(musicOn->Updated, this, &MusicPlayer::OnMusicSwitched);
    }
}

void MusicPlayer::OnDisable() {
    subscriptions_.Clear();
}

void MusicPlayer::OnMusicSwitched(bool on) {
    if (on) {
        // Music that is already sounding is left alone, so a repeated "on" does not restart it.
        if (GetPlayingSource() == nullptr) {
            Play(defaultMusic, 0);
        }
        return;
    }
    if (Engine::AudioSource* playing = GetPlayingSource()) {
        // The fade goes first; left running, it would keep changing the volume of a paused source
        // and could stop it.
        KillSourceTweens(playing);
        playing->Pause();
    }
}

Engine::AudioSource* MusicPlayer::Play(const std::shared_ptr<Engine::AudioClip>& clip, float crossFadeTime) {
    if (!MusicOn() || !clip) {
        return nullptr;
    }
    Engine::AudioSource* active = activeSource.Get();
    if (active != nullptr && active->isPlaying()) {
        // The same clip goes on undisturbed and `crossFadeTime` is ignored, so asking twice does
        // not restart the music.
        if (active->clip() == clip) {
            return active;
        }
        // A source that is still fading out counts as busy. With two sources, a third piece
        // requested during a crossfade finds none free and replaces the active one at once.
        Engine::AudioSource* free = crossFadeTime != 0 ? GetFreeSource() : nullptr;
        if (free == nullptr) {
            // A switch at once (also when every source is busy, so the new music is never dropped).
            KillSourceTweens(active);
            active->Stop();
            SetAndPlay(active, clip);
            // The fade just killed may have left the volume anywhere between 0 and 1.
            active->set_volume(1);
            return active;
        }
        // Old and new overlap for `crossFadeTime`: this one falls to 0 while the free one rises
        // from 0 to 1.
        Fadeout(active, crossFadeTime);
        activeSource = free;
        SetAndPlay(free, clip);
        PlayActiveSource(crossFadeTime);
        return free;
    }
    Engine::AudioSource* free = GetFreeSource();
    if (free == nullptr) {
        return nullptr;
    }
    activeSource = free;
    SetAndPlay(free, clip);
    PlayActiveSource(crossFadeTime);
    return free;
}

Engine::AudioSource* MusicPlayer::PlayDefaultMusic(float crossFadeTime) {
    return MusicOn() ? Play(defaultMusic, crossFadeTime) : nullptr;
}

void MusicPlayer::FadeInDefaultMusic() {
    if (MusicOn()) {
        PlayDefaultMusic(1.f);
    }
}

// First source that is not playing, or null. Paused sources qualify, so music held by the switch
// can be replaced.
Engine::AudioSource* MusicPlayer::GetFreeSource() const {
    for (const auto& ref : audioSources) {
        Engine::AudioSource* source = ref.Get();
        if (source != nullptr && !source->isPlaying()) {
            return source;
        }
    }
    return nullptr;
}

Engine::AudioSource* MusicPlayer::GetPlayingSource() const {
    for (const auto& ref : audioSources) {
        Engine::AudioSource* source = ref.Get();
        if (source != nullptr && source->isPlaying()) {
            return source;
        }
    }
    return nullptr;
}

void MusicPlayer::SetAndPlay(Engine::AudioSource* source, const std::shared_ptr<Engine::AudioClip>& clip) {
    if (source == nullptr) {
        return;
    }
    KillSourceTweens(source);
    // Stopped first, so a paused source starts the clip from its beginning rather than where it was held.
    source->Stop();
    source->set_clip(clip);
    source->Play();
}

void MusicPlayer::PlayActiveSource(float crossFadeTime) {
    Engine::AudioSource* source = activeSource.Get();
    if (source == nullptr) {
        return;
    }
    if (!source->isPlaying()) {
        source->Play();
    }
    // Zero and negative times both go straight to full volume.
    if (crossFadeTime > 0) {
        FadeIn(source, crossFadeTime);
    } else {
        source->set_volume(1);
    }
}

Engine::Tween MusicPlayer::Fadeout(Engine::AudioSource* source, float duration) {
    KillSourceTweens(source);
    // The callback runs later, so it holds a reference it can test instead of a plain pointer; if
    // the source is gone by then, nothing is stopped.
    Engine::Ref<Engine::AudioSource> ref(source);
    return Engine::AudioTweens::Fade(source, 0.f, duration).OnComplete([ref] {
        if (Engine::AudioSource* s = ref.Get()) {
            s->Stop();
        }
    });
}

Engine::Tween MusicPlayer::FadeIn(Engine::AudioSource* source, float duration) {
    KillSourceTweens(source);
    // Set to silence first, so the rise starts from 0 whatever volume the last use left behind.
    source->set_volume(0);
    return Engine::AudioTweens::Fade(source, 1.f, duration);
}

}  // namespace Tovu::Audio
