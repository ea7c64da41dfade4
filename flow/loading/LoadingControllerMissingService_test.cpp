// The loading sequence with each service it calls missing.
#include "flow/loading/LoadingController.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/images/ImageExtensions.h"
#include "engine/device/Prefs.h"
#include "engine/net/ImageCache.h"
#include "engine/time/Time.h"
#include "flow/loading/LoadingControllerTest.h"
#include "flow/loading/LoadingTestSupport.h"
#include "server/config/RemoteConfigKeys.h"

namespace Tovu::Loading {
namespace {

using Error::ErrorEventArgs;
using Handle = ErrorEventArgs::ErrorHandle;
using State = LoadingController::State;
using StepList = std::vector<std::string>;
using Testing::LoadingControllerTest;

// Each service the sequence calls, missing (the builder set none and the locator has none): the step that
// needs it fails as a failure of that service would, with a failure naming it, and the sequence goes on as
// it does after that failure.
enum class Missing { Config, Referrer, Users, Anticipation, Collectibles, Covel, Rewards, Sales, Challenges };

// What one missing service must lead to. The test compares errors and steps as whole lists, so an
// extra, absent or reordered entry fails the row. An empty errors list means that the failure
// reaches the log alone and the player sees no popup.
struct MissingCase {
    const char* name;
    Missing missing;
    std::string reported;  // the failure, in the log or on the error channel
    std::vector<Handle> errors;
    bool gameLoaded;
    bool loginViewShown;
    StepList steps;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MissingCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const MissingCase& c, std::ostream* os) {
    *os << c.name;
}

// The trace of an undisturbed run with a stored guest. It is shared by the rows whose missing
// service does not hold the game back, and has to be defined before kMissingCases, which copies it
// during initialisation in order of definition.
const StepList kEverySteps{"Initialize",         "LoginIfNeeded",  "OnInitializeDone", "LoadConfigs",
                           "PostConfigsProcess", "OnLoginSuccess", "FinishedLoading"};

// The rows fall into three groups. Without configuration, user manager, anticipation or
// collectibles the run stops with the hint Restart, and neither the game nor the login view
// appears. Without referrer, covel or rewards the player ends at the login view. Without sales or
// challenges the game loads as usual. For the referrer, "LoginIfNeeded failed" takes the place of
// "LoginIfNeeded", the configuration is still fetched and applied, and the login view follows with
// no error raised.
const MissingCase kMissingCases[] = {
    {"configuration",
     Missing::Config,
     "No configuration service is registered",
     {Handle::Restart},
     false,
     false,
     StepList{"Initialize", "LoginIfNeeded failed", "OnInitializeDone", "LoadConfigs"}},
    {"referrer",
     Missing::Referrer,
     "No referrer service is registered",
     {},
     false,
     true,
     StepList{"Initialize", "LoginIfNeeded failed", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess"}},
    {"user manager",
     Missing::Users,
     "No user manager is registered",
     {Handle::Restart},
     false,
     false,
     StepList{"Initialize", "LoginIfNeeded", "LoginIfNeeded failed", "OnInitializeDone", "LoadConfigs",
              "PostConfigsProcess"}},
    {"anticipation",
     Missing::Anticipation,
     "No reels anticipation service is registered",
     {Handle::Restart},
     false,
     false,
     StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess"}},
    {"collectibles",
     Missing::Collectibles,
     "No collectibles service is registered",
     {Handle::Restart},
     false,
     false,
     StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess"}},
    {"covel",
     Missing::Covel,
     "No covel service is registered",
     {Handle::None},
     false,
     true,
     StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess",
              "OnLoginSuccess", "Game scene bundles failed to load"}},
    {"rewards",
     Missing::Rewards,
     "No rewards service is registered",
     {Handle::None},
     false,
     true,
     StepList{"Initialize", "LoginIfNeeded", "OnInitializeDone", "LoadConfigs", "PostConfigsProcess",
              "OnLoginSuccess", "Game scene bundles failed to load"}},
    {"sales", Missing::Sales, "No sales service is registered", {}, true, false, kEverySteps},
    {"challenges", Missing::Challenges, "No challenges service is registered", {}, true, false, kEverySteps},
};

// The scene fixture already brings the GoogleTest base class, so the parameter comes from
// WithParamInterface; TestWithParam would add a second copy of that base.
class LoadingControllerMissingServiceTest : public Testing::LoadingSceneTest,
                                            public ::testing::WithParamInterface<MissingCase> {
protected:
    // Has to run before OpenLoadingScene, because the controller receives its services from the
    // builder or looks them up when it wakes. Clearing a fixture pointer afterwards would leave
    // the controller holding the service.
    void TakeAway(Missing missing) {
        switch (missing) {
            case Missing::Config:
                config = nullptr;
                break;
            case Missing::Referrer:
                referrer = nullptr;
                break;
            case Missing::Users:
                // The locator holds the user manager as well, so clearing the pointer alone would
                // let the controller pick it up again at Awake.
                Services::ServiceLocator::Current()->Unregister<Managers::UserManager>();
                users = nullptr;
                break;
            case Missing::Anticipation:
                anticipation = nullptr;
                break;
            case Missing::Collectibles:
                collectibles = nullptr;
                break;
            case Missing::Covel:
                covel = nullptr;
                break;
            case Missing::Rewards:
                rewards = nullptr;
                break;
            case Missing::Sales:
                sales = nullptr;
                break;
            case Missing::Challenges:
                challenges = nullptr;
                break;
        }
    }
    // A failure may end up as a logged exception, a logged error or a failure raised on the error
    // channel, depending on the step, so all three are searched. The match is by substring, which
    // allows for other words around the service's message.
    bool Reported(const std::string& text) const {
        std::vector<std::string> lines = capture->Console(Engine::LogType::Exception);
        const auto errorLines = capture->Console(Engine::LogType::Error);
        lines.insert(lines.end(), errorLines.begin(), errorLines.end());
        lines.insert(lines.end(), raisedFailures.begin(), raisedFailures.end());
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_P(LoadingControllerMissingServiceTest, FailsTheStepThatNeedsIt) {
    const MissingCase& c = GetParam();
    // With a stored guest and the platform sign-in library already initialised, nothing but the
    // missing service can keep the run from reaching the game scene.
    StoreGuest();
    facebook->init.Resolve();
    TakeAway(c.missing);
    OpenLoadingScene();
    Frames(1);
    // Long enough for either ending: it exceeds the 1 second before the login view and the 2
    // seconds before the game scene is activated. A false expectation for either of them therefore
    // means that it did not come, not that it was still due.
    RunFor(2.2);
    Frames(2);
    EXPECT_TRUE(Reported(c.reported));
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(GameSceneLoaded(), c.gameLoaded);
    EXPECT_EQ(LoginViewShown(), c.loginViewShown);
    EXPECT_EQ(Steps(), c.steps);
}

INSTANTIATE_TEST_SUITE_P(EachService, LoadingControllerMissingServiceTest, ::testing::ValuesIn(kMissingCases),
                         [](const ::testing::TestParamInfo<MissingCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "user manager" becomes "user_manager". The names
                             // must also stay unique within the suite.
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
}  // namespace Tovu::Loading
