// Tovu's entry point. For now it runs a small engine demo: one scene with a behaviour that starts a routine
// and a promise chain, reporting each step on standard output, frames paced at 60 per second on the real
// clock. It quits by itself when the demo is over.
#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/Engine.h"
#include "engine/async/Promise.h"
#include "engine/device/Application.h"
#include "engine/scene/Behaviour.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace {

using namespace Tovu::Engine;

void Say(const char* text) {
    std::printf("[frame %3lld, %5.2fs] %s\n", static_cast<long long>(Time::frameCount()), Time::time(), text);
    std::fflush(stdout);
}

class DemoBehaviour : public Behaviour {
protected:
    void Awake() override { Say("demo object woke"); }
    void Start() override {
        Say("demo started; the routine begins");
        StartRoutine(Run());
    }
    void OnApplicationQuit() override { Say("application quits"); }

private:
    Routine Run() {
        Say("routine: waiting half a second of game time");
        co_await WaitForSeconds(0.5f);
        Say("routine: waited; asking for a value that arrives two frames later");

        Promise<int> answer;
        Promise<std::string> chain = answer.Then([](int v) { return v * 2; }).Then([](int doubled) {
            Say("promise: the value, doubled, goes on down the chain");
            return std::string("the answer is ") + std::to_string(doubled);
        });
        co_await NextFrame();
        co_await NextFrame();
        answer.Resolve(21);
        co_await chain;
        Say(chain.value().c_str());

        Promise<> failing = Promise<int>::Rejected(InvalidOperationException("the server said no"))
                                .Then([](int) { Say("never printed"); })
                                .Catch([](const std::exception_ptr& e) {
                                    Say(("promise: failure handled: " + DescribeException(e)).c_str());
                                });
        co_await failing;
        Say("routine: done; quitting");
        Application::Quit();
    }
};

}  // namespace

int main() {
    RealClock clock;
    Engine engine(clock);
    engine.scenes().registry().Register(
        "Demo", 0, [](Scene& scene) { GameObject::Create("Demo", scene)->AddComponent<DemoBehaviour>(); });
    engine.scenes().LoadScene(0);

    using namespace std::chrono;
    constexpr auto kFrame = duration_cast<steady_clock::duration>(duration<double>(1.0 / 60.0));
    constexpr double kGiveUpSeconds = 10;
    auto next = steady_clock::now();
    while (!engine.hasQuit() && clock.RealtimeSeconds() < kGiveUpSeconds) {
        engine.TickFromClock();
        next += kFrame;
        std::this_thread::sleep_until(next);
    }
    if (!engine.hasQuit()) {
        std::fprintf(stderr, "demo did not finish in %.0f s\n", kGiveUpSeconds);
        return 1;
    }
    return 0;
}
