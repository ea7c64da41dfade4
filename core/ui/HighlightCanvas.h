#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/ui/Canvas.h"

namespace Tovu::Engine {
class Transform;
}

namespace Tovu::UI {

// Lifts a screen element above the dark mask that the tutorial, the reward animations and the slot's
// feature results lay over the screen, and puts it back. Elements are addressed by `id` ("SpinButton",
// "Spins", "ChallengeBar"), scene data on the element; several elements may share one id, and every one of
// them is lifted.
//
// A lift gives the element a canvas of its own (the one it has, or an added one) that overrides the parent's
// sorting, and moves it, every canvas and sorting group below it (inactive ones included) and every particle
// renderer below it (active ones only) to the sorting layer `highlightLayerId`. The mask lies below that
// layer, so the element draws above it. Putting it back restores the layer and override flag of the canvas it
// had when it woke (to it and to everything the lift moved), or removes the added canvas (and the added
// raycaster) so that it sorts with its parent again; what sorts on its own below such an element keeps the
// lifted layer, since it had no canvas whose layer could be recorded.
//
// Lowered (`highlighted` false) <-> lifted. A second lift changes nothing beyond the first; putting back a
// lowered element does nothing. Each time it is enabled it counts as lowered and its canvas gets the woken
// override flag back (the layer names stay). Main thread only.
class HighlightCanvas : public Engine::Behaviour {
public:
    // The element's highlight id.
    std::string id;
    // The sorting layer a lifted element moves to.
    std::string highlightLayerId = "Effects";
    // A lifted element must also take touches: a graphic raycaster comes with the canvas.
    bool hasGraphicRaycaster = false;
    // The sorting layer of the element's own canvas when it woke; empty when it had none.
    std::string originalSortingLayerName;
    // Whether that canvas overrode its parent's sorting when it woke.
    bool overrideSorting = false;
    // The element's canvas: its own, or the one a lift added.
    Engine::Ref<Engine::Canvas> canvas;
    // Scene data only; nothing reads it.
    std::string originalParticlesSortingLayerName;
    // Whether the element is lifted now.
    bool highlighted = false;

    // The elements with exactly this id on objects active in the loaded scenes.
    static std::vector<HighlightCanvas*> Get(const std::string& id);
    // Highlight() on every match, id by id in the given order. An id without a match does nothing.
    static void Highlight(const std::vector<std::string>& ids);
    // The same for a braced list of ids (`Highlight({"Spins", "Shields"})`), which would otherwise be as good
    // a match for the one-layer overload below.
    static void Highlight(std::initializer_list<std::string> ids) {
        Highlight(std::vector<std::string>(ids));
    }
    // Restore() on every match.
    static void Restore(const std::vector<std::string>& ids);
    // Restore() on every element on `parent` or below it, inactive ones included; nothing for null.
    static void RestoreAll(const Engine::Transform* parent);
    // Moves every match onto the rewards layer `rewardsLayer` (the layer drawn above the collect mask) and
    // back (RewardLayerMove): the element keeps where it is on the screen and remembers its parent and
    // object layer the first time. Nothing without a rewards layer.
    static void HighlightReward(const std::vector<std::string>& ids, Engine::Transform* rewardsLayer);
    static void RestoreReward(const std::vector<std::string>& ids);

    // Lifts the element onto highlightLayerId.
    void Highlight();
    // Moves the canvas, the canvases and sorting groups below it (inactive included) and the active particle
    // renderers below it onto `highlightSortingGroup`, without touching the override flag or `highlighted`.
    void Highlight(const std::string& highlightSortingGroup);
    // Puts a lifted element back; nothing when it is lowered.
    void Restore();

    // Authoring check: while the game is not running, records the own canvas, its layer and override flag as
    // waking does.
    void OnValidate();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void RecordOwnCanvas();
};

}  // namespace Tovu::UI
