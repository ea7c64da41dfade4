#pragma once

#include "engine/anim/Animator.h"
#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"

// A shine that sweeps over an image again and again: the streak (blingImage), clipped by `mask` to the shape
// of parentImage, waits `delay` seconds and moves to `end` over blingDuration seconds (ease in-out sine),
// then goes back to where that sweep started and does it again, without end. When it wakes, and only when
// animateBling is on, the mask takes the parent image's sprite at its native size (unless customMask), the
// mask's colour becomes (1, 0.5, 0.5, 0.4) and the sweep starts. Its tweens die with the component or with
// the streak's object.
class TovuBlinger : public Tovu::Engine::Behaviour {
public:
    Tovu::Engine::Ref<Tovu::Engine::Animator> animator;
    bool animateBling = false;
    bool customMask = false;
    Tovu::Engine::Ref<Tovu::Engine::Image> mask;
    Tovu::Engine::Ref<Tovu::Engine::Image> parentImage;
    Tovu::Engine::Ref<Tovu::Engine::Image> blingImage;
    Tovu::Engine::Ref<Tovu::Engine::Transform> start;
    Tovu::Engine::Ref<Tovu::Engine::Transform> end;
    float blingDuration = 1;
    float delay = 1;
    Tovu::Engine::Tween blingTween;
    Tovu::Engine::Sequence blingSeq;

    void StartBling();
    // Puts the streak at `start` and starts the sweep over, even while one runs.
    void Apply();
    void StopBling();

protected:
    void Awake() override;
};
