/*
 * Plays a won shield's flight as one coroutine: the stored total picks the destination, sound and
 * highlight start, and the model is told once the flight has settled.
 */
#include "slot/effects/AnimateShieldSequence.h"

#include "core/ui/HighlightCanvas.h"
#include "slot/gfx/AnimatedGFXData.h"
#include "slot/gfx/AnimatedView.h"
#include "slot/gfx/CollectType.h"
#include "slot/gfx/HighlightId.h"
#include "slot/sound/AudioExtensions.h"
#include "slot/sound/SoundIds.h"

namespace Tovu::Slot {

const char* AnimateShieldSequence::TargetFor(int amount) {
    if (amount <= 0) {
        return GFX::CollectType::Shield1;
    }
    return amount == 1 ? GFX::CollectType::Shield2 : GFX::CollectType::Shield3;
}

Engine::Routine AnimateShieldSequence::Perform(Engine::Transform* animationParent,
                                               std::shared_ptr<User::ShieldModel> shieldModel) {
    // Read once, before the wait, so a total that changes in mid-flight does not move the
    // destination. A null model counts as 0 and flies to "Shield1".
    const int amount = shieldModel ? shieldModel->value.amount : 0;
    GFX::AnimatedGFXData flight =
        GFX::AnimatedGFXData::Create().From(animationParent).To(TargetFor(amount)).SetDestroyOnComplete(true);
    Audio::AudioExtensions::PlaySound(Audio::SoundIds::ReelsShieldAdded);
    UI::HighlightCanvas::Highlight({GFX::HighlightId::Shields});
    co_await GFX::AnimatedView::CreateAndAnimate(flight);
    // A flight that found no target gets here too, so the icons still catch up.
    if (shieldModel) {
        shieldModel->Notify();
    }
    UI::HighlightCanvas::Restore({GFX::HighlightId::Shields});
}

}  // namespace Tovu::Slot
