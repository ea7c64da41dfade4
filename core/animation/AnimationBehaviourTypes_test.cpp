/*
 * Loads a controller whose JSON names both state behaviours and checks that they arrive with their
 * settings and then work. The test splices a "behaviours" list into the shared controller text,
 * reads the settings back from the animator, and runs frames to see the channel raised and the
 * delayed trigger take effect.
 */
#include "core/animation/AnimationBehaviourTypes.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "core/animation/AnimationDelayedTrigger.h"
#include "core/animation/AnimationStateData.h"
#include "core/animation/AnimationStateNotifier.h"
#include "core/animation/AnimationTestSupport.h"
#include "core/events/EventAssetTypes.h"
#include "core/events/GameEventArg.h"
#include "engine/data/AssetDatabase.h"

namespace Tovu::Core::Animations {
namespace {

using Engine::Animator;
using Engine::GameObject;
using Testing::kController;
using Testing::kDt;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class AnimationBehaviourTypesTest : public Testing::AnimatorTest {};

TEST_F(AnimationBehaviourTypesTest, ControllerFilesNameTheBehavioursWithTheirSettings) {
    Events::RegisterEventAssetTypes();
    RegisterAnimationBehaviourTypes();
    // The channel file must exist before the controller is built, because the notifier's factory
    // loads it by this path.
    h.resources->Add("Events/FlyStateEntered.json", R"({"$type": "GameEventArg"})");
    std::string json = kController;
    const std::string waiting = R"({"name": "waiting", "loop": true,)";
    // Replaces the opening of the "waiting" state with the same opening plus the list. The
    // searched text must match the controller character for character; otherwise find returns npos
    // and replace throws out_of_range.
    json.replace(json.find(waiting), waiting.size(),
                 R"({"name": "waiting", "loop": true, "behaviours": [
                      {"type": "AnimationDelayedTrigger", "trigger": "go", "delay": 0.5},
                      {"type": "AnimationStateNotifier", "stateEnterEvent": "Events/FlyStateEntered"}],)");
    object = GameObject::Create("Fly", h.scene());
    Animator* a = object->AddComponent<Animator>();
    a->set_runtimeAnimatorController(Engine::AnimatorController::FromJsonText(json));

    auto* delayed = a->GetBehaviour<AnimationDelayedTrigger>();
    ASSERT_NE(delayed, nullptr);
    EXPECT_EQ(delayed->trigger, "go");
    EXPECT_FLOAT_EQ(delayed->delay, 0.5f);
    auto* notifier = a->GetBehaviour<AnimationStateNotifier>();
    ASSERT_NE(notifier, nullptr);
    ASSERT_NE(notifier->stateEnterEvent, nullptr);
    // Loading the path again must give the same channel object, not an equal copy, or listeners
    // and the notifier would use different channels.
    EXPECT_EQ(notifier->stateEnterEvent,
              Engine::AssetDatabase::Shared().Load<Events::GameEventArg>("Events/FlyStateEntered"));
    int raised = 0;
    notifier->stateEnterEvent->RegisterListener([&](const std::any& arg) {
        EXPECT_NE(std::any_cast<AnimationStateData>(&arg), nullptr);
        ++raised;
    });
    h.RunFrames(5, kDt);
    // The notifier sits on "waiting", which is entered once; moving on to "shown" does not raise
    // the channel again.
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(State(a), "Base Layer.shown");
}

}  // namespace
}  // namespace Tovu::Core::Animations
