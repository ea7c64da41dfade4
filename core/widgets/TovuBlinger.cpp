/*
 * Builds the shine as an endless sequence of a pause and a move. The sequence is kept in blingSeq,
 * so that it can be killed before a new one takes its place.
 */
#include "core/widgets/TovuBlinger.h"

#include "engine/base/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using Tovu::Engine::Color;
using Tovu::Engine::Tweens;

void TovuBlinger::Awake() {
    if (!animateBling) {
        return;
    }
    if (!customMask) {
        // The sprite comes first, because the native size is taken from it.
        mask->set_sprite(parentImage->sprite());
        mask->SetNativeSize();
    }
    mask->set_color(Color(1, 0.5f, 0.5f, 0.4f));
    StartBling();
}

void TovuBlinger::StartBling() {
    Tovu::Engine::Transform* shine = blingImage->transform();
    blingTween = Tovu::Engine::TransformTweens::Move(shine, end->position(), blingDuration)
                     .SetEase(Tovu::Engine::Ease::InOutSine);
    blingSeq = Tweens::CreateSequence();
    blingSeq.AppendInterval(delay);
    blingSeq.Append(blingTween);
    blingSeq.SetLoops(-1, Tovu::Engine::LoopType::Restart);
    blingSeq.SetTarget(this);
}

void TovuBlinger::Apply() {
    // The streak is moved before the new sweep is built, since each loop returns to where its
    // sweep began.
    blingImage->transform()->set_position(start->position());
    blingSeq.Kill(false);
    StartBling();
}

void TovuBlinger::StopBling() {
    blingSeq.Kill(false);
}
