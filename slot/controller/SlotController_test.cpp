#include "slot/controller/SlotController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server/api/ApiTestSupport.h"
#include "slot/screen/SlotScreenTestSupport.h"

namespace Tovu::Slot {
namespace {

using Services::API::Testing::FakeApi;

// The slot screen over a scripted server: each reply is given when the test says, so the frames between a
// request and its reply are the test's to choose.
class SlotControllerTest : public Testing::SlotScreenTest {
protected:
    SlotControllerTest() {
        Build(f.api);
        bet->value = 1;
        SetBalance(10);
    }

    void SetBalance(int balance) {
        User::SpinData spins = user->spinConfig->value;
        spins.balance = balance;
        spins.maxBalance = 50;
        user->spinConfig->value = spins;
    }
    std::size_t Requests() const { return f.transport->requests().size(); }
    // The server's answer to the last spin: its type with three of its symbols and the balance it left.
    void Answer(const std::string& type, int balance, const std::string& rewards = "[]") {
        const std::string symbol = type == "none" ? "gold" : type;
        f.Reply("/spin", 200,
                R"({"spinResult":{"type":")" + type + R"(","reels":[")" + symbol + R"(",")" + symbol +
                    R"(",")" + (type == "none" ? "loot" : symbol) + R"("]},"claimedRewards":)" + rewards +
                    R"(,"userData":{"uid":"u1","currencies":{"spin":{"balance":)" + std::to_string(balance) +
                    R"(,"maxBalance":50}}}})");
    }
    // Runs until the request count reaches `n`; false when it does not within the time.
    bool RunUntilRequest(std::size_t n, double seconds = 10) {
        return RunUntil([&] { return Requests() >= n; }, seconds);
    }
    std::vector<std::string> AutoFlags() const {
        std::vector<std::string> out;
        for (const auto& event : analytics->events()) {
            if (event.Name() == "spin_pressed") {
                out.push_back(event.EventData().at(0).second);
            }
        }
        return out;
    }

    FakeApi f;
};

TEST_F(SlotControllerTest, ARequestWhileASpinRunsOrAnActionIsPendingIsIgnored) {
    requestSpin->Raise();
    ASSERT_EQ(Requests(), 1u);
    requestSpin->Raise();
    EXPECT_EQ(Requests(), 1u);
    EXPECT_EQ(user->spinConfig->value.balance, 9) << "nothing more is deducted";
    Answer("none", 9);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));

    pending->Increase();  // another action holds the game
    requestSpin->Raise();
    EXPECT_EQ(Requests(), 1u);
    EXPECT_FALSE(isSpinning->value);
    EXPECT_EQ(pending->value, 1);
    int lines = 0;
    for (const std::string& line : capture.Console(Engine::LogType::Info)) {
        lines += line == "already spinning" ? 1 : 0;
    }
    EXPECT_EQ(lines, 2);
}

TEST_F(SlotControllerTest, ABalanceBelowTheBetOpensTheOffersAtOnceAndChangesNothing) {
    SetBalance(2);
    bet->value = 3;
    requestSpin->Raise();
    EXPECT_EQ(sales->shown,
              (std::vector<Store::SpecialOfferLocations>{Store::SpecialOfferLocations::OutOfSpins}));
    EXPECT_EQ(Requests(), 0u);
    EXPECT_FALSE(isSpinning->value);
    EXPECT_EQ(pending->value, 0);
    EXPECT_EQ(user->spinConfig->value.balance, 2);
}

TEST_F(SlotControllerTest, TheLastSpinOfTheBalanceEndsOnlyWhenTheOffersOpenASecondAndAHalfLater) {
    SetBalance(1);
    requestSpin->Raise();
    ASSERT_EQ(Requests(), 1u);
    EXPECT_EQ(user->spinConfig->value.balance, 0);
    Answer("none", 0);
    ASSERT_TRUE(RunUntil([&] { return FrameOf("settled:none") >= 0; }));
    // The finish comes right after the reels; the offers wait 1.5 s, and the spin counts as running till
    // then.
    Frame();
    const int finished = frame;
    ASSERT_TRUE(RunUntil([&] { return !sales->shown.empty(); }, 3));
    EXPECT_NEAR((frame - finished) * kDt, 1.5, 0.05);
    EXPECT_FALSE(isSpinning->value);
    EXPECT_EQ(pending->value, 0);
}

TEST_F(SlotControllerTest, AutoSpinSpinsHalfASecondApartHoldingThePendingCountUntilTheBalanceRunsOut) {
    SetBalance(3);
    autoSpin->value = true;
    requestSpin->Raise();
    std::vector<int> starts{frame};
    bool heldThroughout = true;
    // Held from the first spin until the run ends with the offers.
    onFrame = [&] { heldThroughout = heldThroughout && (pending->value == 1 || !sales->shown.empty()); };
    for (int spin = 1; spin <= 3; ++spin) {
        ASSERT_EQ(Requests(), static_cast<std::size_t>(spin));
        Answer("none", 3 - spin);
        if (spin < 3) {
            ASSERT_TRUE(RunUntil([&] { return FrameOf("settled:none") >= 0 && !isSpinning->value; }));
            const int finished = frame;
            EXPECT_TRUE(autoSpin->value);
            journal.clear();
            ASSERT_TRUE(RunUntilRequest(static_cast<std::size_t>(spin + 1)));
            // The pause between the finish and the next spin is half a second.
            EXPECT_NEAR((frame - finished) * kDt, 0.5, 0.05);
            starts.push_back(frame);
        }
    }
    // The balance no longer covers the bet: the delayed offers end the run and switch auto-spin off.
    ASSERT_TRUE(RunUntil([&] { return !sales->shown.empty(); }));
    onFrame = nullptr;
    EXPECT_TRUE(heldThroughout);
    EXPECT_FALSE(autoSpin->value);
    EXPECT_TRUE(Idle());
    EXPECT_EQ(AutoFlags(), (std::vector<std::string>{"true", "true", "true"}));
}

TEST_F(SlotControllerTest, AutoSpinSwitchedOffDuringThePauseStillRunsTheNextSpinWhichEndsTheRun) {
    autoSpin->value = true;
    requestSpin->Raise();
    Answer("none", 9);
    ASSERT_TRUE(RunUntil([&] { return FrameOf("settled:none") >= 0 && !isSpinning->value; }));
    EXPECT_EQ(pending->value, 1);
    autoSpin->SetAndNotify(false);  // a tap on the spin button during the pause
    ASSERT_TRUE(RunUntilRequest(2));
    Answer("none", 8);
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_EQ(pending->value, 0);
    EXPECT_EQ(AutoFlags(), (std::vector<std::string>{"true", "false"}));
    EXPECT_TRUE(sales->shown.empty());
}

TEST_F(SlotControllerTest, ADefenceWithEveryShieldSlotFullAddsNoShieldThatIsNotThere) {
    visibleShields->value = 3;
    user->shieldModel->value.amount = 3;
    requestSpin->Raise();
    // With the slots full the server grants only the defender's progress.
    Answer("defense", 9, R"([{"reward":{"type":"superDefenseProgress","quantity":1},"source":"spin"}])");
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_EQ(user->shieldModel->value.amount, 3);

    // A shield won counts on top of the shields on show, whatever the model held before.
    visibleShields->value = 1;
    user->shieldModel->value.amount = 0;
    requestSpin->Raise();
    Answer("defense", 8,
           R"([{"reward":{"type":"shield","quantity":1},"source":"spin"},
               {"reward":{"type":"superDefenseProgress","quantity":1},"source":"spin"}])");
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_EQ(user->shieldModel->value.amount, 2);
}

TEST_F(SlotControllerTest, AFailedSpinFinishesThenRaisesTheErrorWithARefreshAndStopsAutoSpin) {
    autoSpin->value = true;
    requestSpin->Raise();
    f.Reply("/spin", 500, R"({"errorCode":5000,"message":"boom"})");
    ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }, 2));
    EXPECT_TRUE(Idle()) << "the flags and the counter are down before the error goes out";
    EXPECT_FALSE(autoSpin->value);
    EXPECT_EQ(errors[0].errorHandle, Error::ErrorEventArgs::ErrorHandle::Refresh);
    EXPECT_EQ(Shown(), (std::vector<std::string>(3, "defense")));
    EXPECT_EQ(user->spinConfig->value.balance, 9) << "the bet stays deducted until the refresh";
}

TEST_F(SlotControllerTest, AfterAnAttackTheFeatureFailingResumesTheSlot) {
    requestSpin->Raise();
    f.Reply("/spin", 200,
            R"({"spinResult":{"type":"attack","reels":["attack","attack","attack"]},
                "actionData":{"type":"attack","betMulti":1}})");
    ASSERT_TRUE(RunUntil([&] { return !attacks.empty(); }));
    RunFor(2);
    EXPECT_TRUE(isSpinning->value);
    journal.clear();
    screen.controller->Resume();
    ASSERT_TRUE(RunUntil([&] { return Idle(); }));
    EXPECT_EQ(Journal(), std::vector<std::string>{}) << "nothing is collected after a failed feature";
}

}  // namespace
}  // namespace Tovu::Slot
