#pragma once

#include "engine/scene/Transform.h"

namespace Tovu::Audio {

// How many effects may sound at once, and the music player's sources (two, for the cross-fade).
inline constexpr int kSfxSourceCount = 8;
inline constexpr int kMusicSourceCount = 2;

// The scene's sound players under `parent` (a root of the scene being built when null): an "SfxPlayer" object
// with kSfxSourceCount audio sources, and a "MusicPlayer" object with kMusicSourceCount sources that moves to
// the objects kept across scene loads. The switches are the shared player preferences'
// (UserPrefsConfig::sfxOn / musicOn at "Models/UserPrefsConfig"). A music player that already exists (kept
// from an earlier scene) is left as it is and no second one is made, so two never play at once.
void BuildSoundPlayers(Engine::Transform* parent);

}  // namespace Tovu::Audio
