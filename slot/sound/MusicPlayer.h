#pragma once

#include <memory>
#include <vector>

#include "core/variables/BoolVar.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Ref.h"
#include "engine/base/Subscriptions.h"
#include "engine/scene/Behaviour.h"
#include "engine/tween/Tween.h"

namespace Tovu::Audio {

// The music player: survives scene changes and cross-fades between its sources (so it needs at least two).
// Music plays only while the music switch is on; turning it off pauses the music, turning it on again starts
// the default music afresh. Main thread only.
class MusicPlayer : public Engine::Behaviour {
public:
    // ---- Set by the scene.
    std::vector<Engine::Ref<Engine::AudioSource>> audioSources;
    // The music switch, loaded from the stored settings when the player wakes; null counts as off.
    std::shared_ptr<Core::BoolVar> musicOn;
    std::shared_ptr<Engine::AudioClip> defaultMusic;

    // The source that plays, or last played, the music.
    Engine::Ref<Engine::AudioSource> activeSource;

    // Plays `clip` as the music; gives the source that plays it, or null while music is off (or without a
    // clip). The clip already playing goes on untouched. A `crossFade` above 0 fades the old music out and
    // the new one in over that time; 0 switches at once.
    Engine::AudioSource* Play(const std::shared_ptr<Engine::AudioClip>& clip, float crossFadeTime);
    // While music is on, Play(defaultMusic, crossFadeTime); otherwise null.
    Engine::AudioSource* PlayDefaultMusic(float crossFadeTime);
    // While music is on, the default music with a 1 s cross-fade.
    void FadeInDefaultMusic();

    // The first source that is not playing; null when all are.
    Engine::AudioSource* GetFreeSource() const;
    // The first source that plays; null when none does.
    Engine::AudioSource* GetPlayingSource() const;
    // Gives `source` the clip and starts it from the beginning.
    static void SetAndPlay(Engine::AudioSource* source, const std::shared_ptr<Engine::AudioClip>& clip);
    // Starts the active source: fading in over `crossFadeTime` when it is above 0, else at volume 1.
    void PlayActiveSource(float crossFadeTime);

    // The source's volume falls to 0 over `duration`, then it stops.
    static Engine::Tween Fadeout(Engine::AudioSource* source, float duration);
    // The source's volume rises from 0 to 1 over `duration`.
    static Engine::Tween FadeIn(Engine::AudioSource* source, float duration);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMusicSwitched(bool on);
    bool MusicOn() const { return musicOn && musicOn->value; }

    // The switch's changes while enabled.
    Engine::Subscriptions subscriptions_;
};

}  // namespace Tovu::Audio
