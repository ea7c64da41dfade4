/*
 * Passes the slot flow's calls on to the individual meters. Queries go through Super, bar steps
 * through Bar and super attacks or loots through Entry, and these three helpers deal with a
 * missing meter in one place.
 */
#include "covel/pets/PetsView.h"

namespace Tovu::Covel {

namespace {

bool Super(const PetView* pet) {
    return pet && pet->IsSuper();
}

// The handle is taken by value because the coroutine can outlive the caller's temporary, such as
// the one made in AnimateDefenseBar.
Engine::Routine Bar(Engine::Ref<PetView> pet) {
    if (PetView* view = pet.Get()) {
        co_await view->AnimatedProgress();
    }
}

Engine::Routine Entry(Engine::Ref<PetView> pet) {
    if (PetView* view = pet.Get()) {
        co_await view->EnterSuperModeAnimation();
    }
}

}  // namespace

bool PetsView::AttackerIsSuper() const {
    return Super(Attacker());
}

bool PetsView::LooterIsSuper() const {
    return Super(Looter());
}

bool PetsView::DefenderIsSuper() const {
    return Super(Defender());
}

Engine::Routine PetsView::AnimateAttackBar() {
    return Bar(attacker);
}

Engine::Routine PetsView::AnimateLootBar() {
    return Bar(looter);
}

Engine::Routine PetsView::AnimateDefenseBar() {
    return Bar(Engine::Ref<PetView>(defender));
}

Engine::Routine PetsView::EnterSuperAttackAnimation() {
    return Entry(attacker);
}

Engine::Routine PetsView::EnterSuperLootAnimation() {
    return Entry(looter);
}

}  // namespace Tovu::Covel
