/*
 * Sends tech steps and reads them back from the recording analytics of a log capture. Each test
 * creates its capture before sending, so that the steps have somewhere to arrive.
 */
#include "server/analytics/TechSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/services/ServiceLocator.h"
#include "core/testing/TestLogCapture.h"

namespace Tovu::Analytics {
namespace {

TEST(TechStepsTest, AStepReachesTheRegisteredDispatcherAsTheFactoryMakesIt) {
    Testing::TestLogCapture log;
    TechSteps::Send("Tovu.Managers.UserManager", "Init");
    TechSteps::Send("FacebookUtils", "Login");
    // The recording sink reads tech steps with its own copy of the names; this keeps the two in step.
    EXPECT_EQ(log.analytics().TechSteps(),
              (std::vector<std::pair<std::string, std::string>>{{"Tovu.Managers.UserManager", "Init"},
                                                                {"FacebookUtils", "Login"}}));
    // Filtering by class name must leave out the UserManager step sent earlier.
    EXPECT_EQ(log.analytics().TechStepNames("FacebookUtils"), std::vector<std::string>{"Login"});
}

TEST(TechStepsTest, BeforeTheServiceLocatorExistsAStepIsDropped) {
    // The capture is held locally, so its records can still be read once the locator is cleared.
    Testing::TestLogCapture log;
    ::Tovu::Services::ServiceLocator::set_Current(nullptr);
    EXPECT_NO_THROW(TechSteps::Send("C", "early"));
    EXPECT_TRUE(log.analytics().events().empty());
    // A dropped step must not show up as a crash line either.
    EXPECT_TRUE(log.CrashLines().empty());
}

}  // namespace
}  // namespace Tovu::Analytics
