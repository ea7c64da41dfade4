#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/async/Routine.h"
#include "engine/base/Ref.h"
#include "engine/data/Texture2D.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"
#include "flow/transitions/ScreenTransitionAnimationData.h"

namespace Tovu::Transitions {

// A screenshot slide panel: the screen as it was is shown in `transitionImage` while a panel with the
// attacker or looter character (a PetTransitionPanel template) slides down over it, holds and leaves. The
// slide moves the anchor maximum of `rectTransform`.
class SuperTransitionController : public Engine::Behaviour {
public:
    enum class Type { Attack = 0, Loot = 1 };

    // Shows the captured screen.
    Engine::Ref<Engine::Image> transitionImage;
    // The sliding panel.
    Engine::Ref<Engine::RectTransform> rectTransform;
    // Template paths of the attack and loot panels.
    std::string attackPanelPath;
    std::string lootPanelPath;
    // Parent of the panel made from the template.
    Engine::Ref<Engine::Transform> movingPanelHolder;
    std::shared_ptr<ScreenTransitionAnimationData> lootAnimData;
    std::shared_ptr<ScreenTransitionAnimationData> attackAnimData;
    Type panelType = Type::Attack;
    // Takes a picture of the screen as it is drawn now (the scene wires it to the renderer); none, or no
    // picture: `transitionImage` keeps what it shows.
    std::function<std::shared_ptr<Engine::Texture2D>()> captureScreen;

    // `attackPanelPath` for Attack, `lootPanelPath` for Loot.
    const std::string& PanelPath() const;
    // `attackAnimData` for Attack, `lootAnimData` for Loot.
    const std::shared_ptr<ScreenTransitionAnimationData>& AnimData() const;

    // At the end of the frame: captures the screen, switches `from` off and `to` on, shows the picture under
    // the sliding panel, runs Animate to its end, then switches the panel and this object off.
    Engine::Routine ApplyTransition(Engine::Transform* from, Engine::Transform* to, Type type);
    // Makes the panel from PanelPath under `movingPanelHolder`, puts the anchor maximum at (1,
    // panelInitAnchorY), activates the panel's character, slides to panelTargetAnchorY over durationAnimIn,
    // holds durationAnimHold seconds, slides to panelExitAnchorY over durationAnimOut and destroys the panel.
    // Without a panel template or animation data it logs the error and ends.
    Engine::Routine Animate();
    // Starts Animate on this component.
    void TestAnimate();
};

}  // namespace Tovu::Transitions
