/*
 * Checks that enabling the slot container activates the controller's object except while the
 * tutorial is switched on and stored as started. The table drives one scenario: an inactive
 * controller, a container wired while its root is inactive, a first enabling judged by the case,
 * then a second one after the tutorial is complete. A separate test leaves both references unset.
 */
#include "flow/slot/SlotContainer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/testing/EngineHarness.h"
#include "services/ftue/FtueManager.h"

namespace Tovu::Slot {
namespace {

// Stands for the slot controller: the container only reaches its object.
class ControllerStandIn : public Engine::Behaviour {};

struct Case {
    const char* name;
    std::optional<bool> ftueEnabled;  // none: no switch at all
    std::string storedState;          // empty: nothing stored
    bool activates;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SlotContainerTest : public ::testing::TestWithParam<Case> {
protected:
    Engine::EngineHarness h;
};

TEST_P(SlotContainerTest, ActivatesTheSlotControllerUnlessTheTutorialRunsIt) {
    const Case& c = GetParam();
    // An empty state skips the write, so that case meets whatever FtueState gives when the test
    // has stored nothing.
    if (!c.storedState.empty()) {
        Ftue::FtueManager::SetFtueState(c.storedState);
    }
    Engine::GameObject* controllerObject = Engine::GameObject::Create("SlotController", h.scene());
    auto* controller = controllerObject->AddComponent<ControllerStandIn>();
    // Starts inactive, so that the later check sees the container's work and not the initial
    // state.
    controllerObject->SetActive(false);

    Engine::GameObject* root = Engine::GameObject::Create("SlotScreen", h.scene());
    // The component is added and wired under an inactive root, so that OnEnable runs at the
    // SetActive(true) below with its fields already set.
    root->SetActive(false);
    auto* container = root->AddComponent<SlotContainer>();
    container->slotController = controller;
    // Without a value the pointer stays null, which takes a different path from a switch that
    // holds false.
    if (c.ftueEnabled) {
        container->ftueEnabled = std::make_shared<Core::BoolVar>();
        container->ftueEnabled->value = *c.ftueEnabled;
    }
    root->SetActive(true);
    EXPECT_EQ(controllerObject->activeSelf(), c.activates);

    // Every enabling asks again: the tutorial has ended in the meantime.
    controllerObject->SetActive(false);
    // The root has to go off first, since OnEnable runs on the change from inactive to active.
    root->SetActive(false);
    Ftue::FtueManager::SetFtueState(Ftue::FtueStates::Complete);
    root->SetActive(true);
    EXPECT_TRUE(controllerObject->activeSelf());
    EXPECT_TRUE(h.UnhandledReports().empty());
}

INSTANTIATE_TEST_SUITE_P(
    States, SlotContainerTest,
    ::testing::Values(Case{"NoSwitch", std::nullopt, Ftue::FtueStates::Started, true},
                      Case{"SwitchOffTutorialStarted", false, Ftue::FtueStates::Started, true},
                      Case{"SwitchOnTutorialStarted", true, Ftue::FtueStates::Started, false},
                      Case{"SwitchOnNothingStored", true, "", true},
                      Case{"SwitchOnTutorialNone", true, Ftue::FtueStates::None, true},
                      Case{"SwitchOnTutorialComplete", true, Ftue::FtueStates::Complete, true}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Both fields stay null: the missing switch counts as no tutorial, so OnEnable gets as far as the
// controller check and must pass it without a report.
TEST(SlotContainer, WithoutAControllerDoesNothing) {
    Engine::EngineHarness h;
    Engine::GameObject* root = Engine::GameObject::Create("SlotScreen", h.scene());
    root->AddComponent<SlotContainer>();
    h.Tick();
    EXPECT_TRUE(h.UnhandledReports().empty());
}

}  // namespace
}  // namespace Tovu::Slot
