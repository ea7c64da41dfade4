// One GET of the local server's remote-configuration document over loopback, two ways in the same run:
// - as the game schedules it: sent from a frame's Update through the game's HttpClient over curl, its promise
//   settled in a later frame's services phase, the frames stepped by the game's frame loop (paced at 60 a
//   second, or unpaced as in soaks), which waits on the transport's sockets between frames;
// - through plain libcurl (the easy interface, blocking, one handle kept for its connection), the floor.
// Each reports the median round trip in milliseconds (the time column is the mean) and, for the game, the
// median and the largest number of frames from the one that sent the request to the one that settled it.
// Arg 1 makes a new connection for every request (a new client, or curl told not to reuse one).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "engine/Engine.h"
#include "engine/device/Console.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpPolling.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "testserver/Server.h"

namespace {

using namespace Tovu;
using Clock = std::chrono::steady_clock;

TestServer::Server& LocalServer() {
    static const auto server = [] {
        TestServer::Server::Options options;
        options.secret = "http-round-trip-bench-secret";
        auto s = std::make_unique<TestServer::Server>(options);
        s->Start();
        return s;
    }();
    return *server;
}

std::string Endpoint() {
    return LocalServer().BaseUrl() + "/remote-config";
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Report(benchmark::State& state, const std::vector<double>& ms, const std::vector<double>& frames) {
    state.counters["median_ms"] = Median(ms);
    if (!frames.empty()) {
        state.counters["median_frames"] = Median(frames);
        state.counters["max_frames"] = *std::max_element(frames.begin(), frames.end());
    }
}

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void BM_HttpRoundTrip_PlainCurl(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    const std::string url = Endpoint();
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, fresh ? 1L : 0L);
    curl_easy_perform(easy);  // the connection, unless every request makes its own
    std::vector<double> ms;
    for (auto _ : state) {
        const auto start = Clock::now();
        const CURLcode code = curl_easy_perform(easy);
        const auto took = Clock::now() - start;
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        if (code != CURLE_OK || status != 200) {
            state.SkipWithError("the local server did not answer");
            break;
        }
        ms.push_back(Ms(took));
        state.SetIterationTime(std::chrono::duration<double>(took).count());
    }
    curl_easy_cleanup(easy);
    Report(state, ms, {});
}

// Arg 0: connection kept; arg 1: a new one per request. Arg 2 (Unpaced below): unpaced frames.
void RunThroughFrames(benchmark::State& state, bool unpaced) {
    const bool fresh = state.range(0) != 0;
    const std::string url = Endpoint();
    Engine::RealClock clock;
    auto engine = std::make_unique<Engine::Engine>(clock);
    auto client = std::make_unique<Engine::HttpClient>();
    Engine::Engine::HandlerId polling = Engine::InstallHttpPolling(*engine, *client);

    bool sendNow = false;
    Engine::Promise<Engine::HttpResponse> reply = Engine::Promise<Engine::HttpResponse>::Resolved({});
    Clock::time_point sent;
    Clock::time_point settled;
    std::int64_t sentFrame = 0;
    std::int64_t settledFrame = 0;
    // Sent in Update, as a behaviour of the game would.
    engine->AddPhaseHandler(Engine::Phase::Update, "Bench.Send", [&] {
        if (!sendNow) {
            return;
        }
        sendNow = false;
        sentFrame = Engine::Time::frameCount();
        sent = Clock::now();
        reply = client->Get(url, {}, 10);
        reply.Then([&](const Engine::HttpResponse&) {
            settled = Clock::now();
            settledFrame = Engine::Time::frameCount();
        });
    });
    App::FrameLoop::Options options;
    options.unpaced = unpaced;
    options.network = &client->transport();
    auto loop = std::make_unique<App::FrameLoop>(*engine, options);
    auto exchange = [&] {
        sendNow = true;
        do {
            loop->Step();
        } while (sendNow || reply.IsPending());
        return reply.IsResolved() && reply.value().status == 200;
    };
    for (int i = 0; i < 3; ++i) {
        loop->Step();  // the first frames, and the connection
    }
    exchange();

    std::vector<double> ms;
    std::vector<double> frames;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            engine->RemovePhaseHandler(polling);
            client = std::make_unique<Engine::HttpClient>();
            polling = Engine::InstallHttpPolling(*engine, *client);
            options.network = &client->transport();
            loop = std::make_unique<App::FrameLoop>(*engine, options);
            loop->Step();
            state.ResumeTiming();
        }
        if (!exchange()) {
            state.SkipWithError("the local server did not answer");
            break;
        }
        ms.push_back(Ms(settled - sent));
        frames.push_back(static_cast<double>(settledFrame - sentFrame));
        state.SetIterationTime(std::chrono::duration<double>(settled - sent).count());
    }
    engine->RemovePhaseHandler(polling);
    loop.reset();
    client.reset();
    engine.reset();
    Engine::Console::Reset();
    Report(state, ms, frames);
}

void BM_HttpRoundTrip_GameFramesPaced(benchmark::State& state) {
    RunThroughFrames(state, false);
}

void BM_HttpRoundTrip_GameFramesUnpaced(benchmark::State& state) {
    RunThroughFrames(state, true);
}

BENCHMARK(BM_HttpRoundTrip_PlainCurl)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// Paced frames take real time: a fixed count keeps the run to a few seconds.
BENCHMARK(BM_HttpRoundTrip_GameFramesPaced)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(120)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HttpRoundTrip_GameFramesUnpaced)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
