/*
 * Tests PingManager in a running engine, mostly with scripted pings whose duration and outcome are
 * fixed, so that each loss or recovery falls at a known moment. The fixture records events and
 * pinged addresses in order, and the tests step time to just before and just after a limit. The
 * last two tests use the engine's own ping against real loopback sockets, one that accepts
 * connections and one that refuses them.
 */
#include "flow/lifecycle/PingManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "core/testing/ScopedGlobal.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "flow/lifecycle/LifecycleTesting.h"

namespace Tovu::Managers {
namespace {

using Surfacing::Scripts::ConnectionLostPopup;

// A ping whose outcome the test scripts: done after `seconds` of real time (never when negative), with the
// given outcome.
class ScriptedPing : public Engine::Ping {
public:
    ScriptedPing(double seconds, bool success)
        : Ping(NoAttempt{}),
          seconds_(seconds),
          success_(success),
          start_(Engine::Time::realtimeSinceStartup()) {}
    bool isDone() override {
        // The small tolerance keeps rounding in the subtraction from delaying completion by a
        // frame. With 0 seconds the ping is done as soon as it is made; a negative value never
        // completes.
        return seconds_ >= 0 && Engine::Time::realtimeSinceStartup() - start_ >= seconds_ - 1e-9;
    }
    bool succeeded() const override {
        return seconds_ >= 0 && Engine::Time::realtimeSinceStartup() - start_ >= seconds_ - 1e-9 && success_;
    }

private:
    double seconds_;
    bool success_;
    double start_;
};

struct PingScript {
    double seconds;
    bool success;
};

class PingManagerTest : public Lifecycle::Testing::LifecycleTest {
protected:
    PingManagerTest() {
        lost->RegisterListener([this] { events.push_back("lost"); });
        back->RegisterListener([this] { events.push_back("back"); });
    }

    // A ping manager whose pings follow `script` in turn (the last entry repeats).
    PingManager* Make(std::vector<PingScript> script, const std::string& address = "game.test:4000") {
        Engine::SceneManager::BuildScope build;
        auto* m = Engine::GameObject::Create("Ping", h.scene())->AddComponent<PingManager>();
        m->pingAddress = address;
        m->connectionLostEvent = lost;
        m->connectionReestablishedEvent = back;
        // The address is recorded first, so size() - 1 is the index of the current ping. With two
        // entries the third ping takes min(2, 1) = 1, the last one again. The script needs at
        // least one entry.
        m->pingFactory = [this, script](const std::string& a) -> std::unique_ptr<Engine::Ping> {
            addresses.push_back(a);
            const PingScript& s = script[std::min(addresses.size() - 1, script.size() - 1)];
            return std::make_unique<ScriptedPing>(s.seconds, s.success);
        };
        return m;
    }

    int PopupCount() const {
        int n = 0;
        // Counts only connection-lost popups, so another kind of open popup would not affect the
        // result.
        for (auto* p : service->OpenPopups()) {
            n += dynamic_cast<ConnectionLostPopup*>(p) != nullptr ? 1 : 0;
        }
        return n;
    }
    std::vector<std::string> Warnings() const { return capture->Console(Engine::LogType::Warning); }

    std::shared_ptr<Core::Events::GameEvent> lost = std::make_shared<Core::Events::GameEvent>();
    std::shared_ptr<Core::Events::GameEvent> back = std::make_shared<Core::Events::GameEvent>();
    std::vector<std::string> events;
    std::vector<std::string> addresses;
};

// The 2.5-second ping: lost, warned and shown at the 2-second mark; the next ping that completes brings the
// connection back.
TEST_F(PingManagerTest, ASlowPingLosesTheConnectionAtTheThresholdAndTheNextPingBringsItBack) {
    PingManager* m = Make({{2.5, true}, {0.1, true}});
    // 1.95 s is just short of the 2 s threshold, and the 0.1 s below carries the time to 2.05 s,
    // just past it.
    h.RunFor(1.95);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(m->isConnectionLost);
    EXPECT_EQ(PopupCount(), 0);
    h.RunFor(0.1);
    EXPECT_EQ(events, std::vector<std::string>{"lost"});
    EXPECT_TRUE(m->isConnectionLost);
    EXPECT_TRUE(m->isWarningShown);
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_EQ(Warnings(), std::vector<std::string>{"Connection Lost"});
    // The pause of 3 s, then the next ping comes back after 0.1 s.
    h.RunFor(2.9);
    EXPECT_EQ(addresses.size(), 1u);
    h.RunFor(0.3);
    EXPECT_EQ(addresses.size(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"lost", "back"}));
    EXPECT_FALSE(m->isConnectionLost);
    EXPECT_EQ(PopupCount(), 1);  // stays until the player closes it
    EXPECT_EQ(addresses.front(), "game.test:4000");
}

TEST_F(PingManagerTest, APingThatCameBackWithoutAConnectionCountsAsLost) {
    PingManager* m = Make({{0.0, false}, {0.0, false}, {0.0, true}});
    // A ping of 0 seconds is done at the first check, so the loop does not wait a frame and the
    // loss shows within this tick.
    h.Tick();
    EXPECT_EQ(events, std::vector<std::string>{"lost"});
    EXPECT_TRUE(m->isConnectionLost);
    EXPECT_EQ(PopupCount(), 1);
    // Slightly more than the 3 s pause, enough for exactly one more ping.
    h.RunFor(3.05);
    EXPECT_EQ(addresses.size(), 2u);
    // A second failed ping keeps it lost: no re-established event, no second popup.
    EXPECT_EQ(events, std::vector<std::string>{"lost"});
    EXPECT_EQ(PopupCount(), 1);
    h.RunFor(3.05);
    EXPECT_EQ(addresses.size(), 3u);
    EXPECT_EQ(events, (std::vector<std::string>{"lost", "back"}));
    EXPECT_FALSE(m->isConnectionLost);
}

// Time scale 1.4 (reward animations) or 0 (paused) does not move the moment the connection counts as lost.
TEST_F(PingManagerTest, ThePingTimeOutRunsOnRealTime) {
    for (const float scale : {1.4f, 0.f, 0.5f}) {
        SCOPED_TRACE(scale);
        {
            Tovu::Testing::ScopedGlobal timeScale(&Engine::Time::set_timeScale, scale, 1.f);
            // All three passes share the fixture, so the events of the previous scale must go
            // first.
            events.clear();
            // This ping never completes, so only the time-out can report a loss.
            PingManager* m = Make({{-1, false}});
            h.RunFor(1.95);
            EXPECT_TRUE(events.empty());
            h.RunFor(0.1);
            EXPECT_EQ(events, std::vector<std::string>{"lost"});
            // Removing the manager clears the instance pointer; otherwise the manager of the next
            // pass would take itself for a duplicate and never ping.
            Engine::DestroyImmediate(m->gameObject());
        }
        // The popup belongs to the service and not to the manager, so it is closed separately
        // before the next scale.
        service->CloseAllPopups();
        h.Tick();
    }
}

TEST_F(PingManagerTest, WhileLostThePopupOpensAgainOnlyAfterThePlayerClosedIt) {
    PingManager* m = Make({{-1, false}});
    // The first ping times out at about 2 s. After the 3 s pause the second starts at about 5 s
    // and times out at about 7 s, within the 7.2 s reached by the next run.
    h.RunFor(2.1);
    EXPECT_EQ(PopupCount(), 1);
    h.RunFor(5.1);  // the next cycle times out as well
    EXPECT_EQ(addresses.size(), 2u);
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_EQ(events, std::vector<std::string>{"lost"});
    CloseTop();
    EXPECT_FALSE(m->isWarningShown);
    EXPECT_EQ(PopupCount(), 0);
    // The third ping starts at about 10 s and times out at about 12 s, before this run ends at
    // about 12.3 s. The popup returns, but the connection was already lost, so there is no new
    // event or warning.
    h.RunFor(5.1);
    EXPECT_EQ(PopupCount(), 1);
    EXPECT_TRUE(m->isWarningShown);
    EXPECT_EQ(events, std::vector<std::string>{"lost"});
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(PingManagerTest, AnEmptyAddressMeansNoLoopAndOneWarning) {
    PingManager* m = Make({{-1, false}}, "");
    h.RunFor(10);
    EXPECT_TRUE(addresses.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(m->isConnectionLost);
    EXPECT_EQ(PopupCount(), 0);
    // An assertion that stops the test, because front() on an empty list would be undefined.
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_NE(Warnings().front().find("no ping address"), std::string::npos);
}

TEST_F(PingManagerTest, TheLoopEndsWhenShouldPingIsOffAtTheStartOfACycle) {
    PingManager* m = Make({{0.0, true}});
    h.RunFor(3.05);
    EXPECT_EQ(addresses.size(), 2u);
    // Set during the pause after the second ping, so the loop sees it at the next cycle and ends
    // without a third.
    m->shouldPing = false;
    h.RunFor(10);
    EXPECT_EQ(addresses.size(), 2u);
    EXPECT_TRUE(events.empty());
}

TEST_F(PingManagerTest, ItTakesThePopupServiceWhenItStartsAndKeepsItsObjectAcrossLoads) {
    PingManager* m = Make({{0.0, true}});
    h.Tick();
    EXPECT_EQ(m->popupService, service);
    EXPECT_TRUE(m->gameObject()->scene()->IsPersistent());
    // Held through a Ref because the second manager removes itself; a plain pointer would dangle
    // by the time it is checked.
    Engine::Ref<PingManager> second = Make({{0.0, true}});
    h.Tick();
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(PingManager::Instance(), m);
    // The one address comes from the first manager; a ping by the second would have made it two.
    EXPECT_EQ(addresses.size(), 1u);
}

// A loopback TCP socket on a free port; listening or only bound (refusing connections).
class Loopback {
public:
    // Port 0 in the zeroed address lets the system choose a free port, which getsockname then
    // reads back. Without listen the port stays reserved by this socket, yet connections to it are
    // refused.
    explicit Loopback(bool listening) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(a);
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 &&
              ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0 &&
              (!listening || ::listen(fd_, 8) == 0);
        // The port is stored in network byte order and has to be converted before it goes into the
        // address text.
        port_ = ntohs(a.sin_port);
    }
    ~Loopback() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool ok() const { return ok_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    // A listening socket becomes readable once a connection is queued, so no accept is needed.
    // Returns false if none arrives within 5 seconds.
    bool WaitForConnection() const {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 5000) == 1;
    }

private:
    int fd_ = -1;
    int port_ = 0;
    bool ok_ = false;
};

// Leaves pingFactory at its default, so real TCP pings are made. No re-established event is set,
// so only a loss can be recorded.
PingManager* MakeReal(Engine::Scene& scene, const std::string& address,
                      const std::shared_ptr<Core::Events::GameEvent>& lost) {
    Engine::SceneManager::BuildScope build;
    auto* m = Engine::GameObject::Create("Ping", scene)->AddComponent<PingManager>();
    m->pingAddress = address;
    m->connectionLostEvent = lost;
    return m;
}

TEST_F(PingManagerTest, TheEnginePingKeepsAListeningServerConnected) {
    Loopback server(true);
    ASSERT_TRUE(server.ok());
    PingManager* m = MakeReal(h.scene(), server.address(), lost);
    h.Tick();  // the loop starts with the manager
    // Confirms that the ping really reached the server before the run below goes past the 2 s
    // threshold.
    ASSERT_TRUE(server.WaitForConnection());
    h.RunFor(2.5);
    EXPECT_FALSE(m->isConnectionLost);
    EXPECT_TRUE(events.empty());
}

TEST_F(PingManagerTest, TheEnginePingToAClosedPortLosesTheConnection) {
    Loopback closed(false);
    ASSERT_TRUE(closed.ok());
    PingManager* m = MakeReal(h.scene(), closed.address(), lost);
    // Long enough to pass the 2 s threshold, so the loss is due by now whether the refusal is
    // reported early or the ping just does not complete.
    h.RunFor(2.5);
    EXPECT_TRUE(m->isConnectionLost);
    EXPECT_EQ(events, std::vector<std::string>{"lost"});
    EXPECT_EQ(PopupCount(), 1);
}

}  // namespace
}  // namespace Tovu::Managers
