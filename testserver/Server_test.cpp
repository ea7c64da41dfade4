// The request pipeline: headers, versions, ID-token checks, bad bodies, routing and persistence.
#include "testserver/Crypto.h"
#include "testserver/IsoTime.h"
#include "testserver/RawClientTestSupport.h"
#include "testserver/ServerTestSupport.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace Tovu::TestServer::Testing {
namespace {

// Adds nothing to the fixture: each test gets a fresh in-memory server with the default options.
class PipelineTest : public ServerTest {};

// Returns void because ASSERT_TRUE needs that. Callers continue after a failure in here.
void ExpectStatusHeaders(const Reply& reply) {
    EXPECT_TRUE(reply.Header("Version-Status") == "0" || reply.Header("Version-Status") == "1" ||
                reply.Header("Version-Status") == "2")
        << reply.Header("Version-Status");
    std::string time = reply.Header("Server-Time");
    // This has to hold before the checks below, since back() on an empty string is undefined.
    ASSERT_TRUE(IsoTime::Parse(time).has_value()) << time;
    // "2024-05-01T10:00:00.000Z" is 24 characters: ten for the date, one T, twelve for the time
    // with milliseconds, and the Z.
    EXPECT_EQ(time.size(), 24u);
    EXPECT_EQ(time.back(), 'Z');
}

TEST_F(PipelineTest, EveryReplyCarriesVersionStatusAndServerTime) {
    Session s = Guest();
    // The order matters, because replies 0 and 3 are checked by index below. The mix takes in a
    // plain success, a zero multiplier, a missing token, an unknown route, a GET without a token
    // and a sign-up.
    std::vector<Reply> replies = {
        Post("/user/refresh", {}, s.idToken), Post("/spin", {{"multiplier", 0}}, s.idToken),
        Post("/spin", {{"multiplier", 1}}),   Post("/no/such/route", {}, s.idToken),
        Http().Get("/remote-config"),         Post("/auth/signUp")};
    for (const auto& reply : replies) {
        ASSERT_NE(reply.status, 0);
        ExpectStatusHeaders(reply);
        EXPECT_TRUE(reply.body.is_object()) << reply.text;
    }
    // The manual clock has not been advanced, so the header must equal kStartMs exactly.
    EXPECT_EQ(replies[0].Header("Server-Time"), "2024-05-01T10:00:00.000Z");
    EXPECT_EQ(replies[3].status, 404);
}

TEST_F(PipelineTest, VersionBelowMinimumIsForbiddenAndBelowLatestIsOffered) {
    Session s = Guest();
    Test("/_test/version", {{"minVersion", "1.2"}, {"latestVersion", "1.4.0"}});
    struct Case {
        const char* version;
        int status;
        const char* versionStatus;
    };
    // Versions compare number by number. 1.1.9 is below 1.2 and is refused; 1.2.0 equals the
    // minimum, so it is served but still offered 1.4.0. 1.4 counts as equal to 1.4.0, because a
    // missing part is zero.
    for (const Case& c : {Case{"1.1.9", 403, "2"}, Case{"1.2.0", 200, "1"}, Case{"1.3.10", 200, "1"},
                          Case{"1.4", 200, "0"}, Case{"2.0.0", 200, "0"}}) {
        auto reply = Http().Post("/user/refresh", json::object(), s.idToken, {{"version", c.version}});
        EXPECT_EQ(reply.status, c.status) << c.version;
        EXPECT_EQ(reply.Header("Version-Status"), c.versionStatus) << c.version;
    }
    // A client that sends no version is treated as current, however high the minimum is.
    EXPECT_EQ(Server::VersionStatus("", "9", "9"), 0);
    // As text "1.10" would sort before "1.9"; as numbers 10 is above 9, so nothing is offered.
    EXPECT_EQ(Server::VersionStatus("1.10", "1.9", "1.9"), 0);
}

TEST_F(PipelineTest, RequestsWithoutAValidTokenGet401AndChangeNothing) {
    Session s = Guest();
    json before = PlayerState(s.uid);
    std::int64_t now = kStartMs / 1000;
    // An unsigned token: the part after the last dot is empty. Its claims match those of a good
    // token, so a refusal can come only from the algorithm or the signature.
    std::string forgedAlgNone =
        Crypto::Base64UrlEncode(R"({"alg":"none","typ":"JWT"})") + "." +
        Crypto::Base64UrlEncode(
            json{{"iss", "tovu-local-auth"}, {"sub", s.uid}, {"exp", now + 60}, {"provider", "anonymous"}}
                .dump()) +
        ".";
    // Each forged token is wrong in one respect and otherwise valid, so a 401 points at the check
    // named beside it. The expired one has "exp" equal to the current second, which pins the
    // boundary: a token is already dead at its expiry time, not one second later.
    const std::vector<std::pair<std::string, httplib::Headers>> attempts = {
        {"no header", {}},
        {"not bearer", {{"Authorization", "Basic " + s.idToken}}},
        {"garbage", {{"Authorization", "Bearer not.a.token"}}},
        {"other secret",
         {{"Authorization",
           "Bearer " +
               Jwt::Sign(
                   {{"iss", "tovu-local-auth"}, {"sub", s.uid}, {"exp", now + 60}, {"provider", "anonymous"}},
                   "another-secret")}}},
        {"wrong issuer",
         {{"Authorization",
           "Bearer " +
               Token({{"iss", "someone"}, {"sub", s.uid}, {"exp", now + 60}, {"provider", "anonymous"}})}}},
        {"expired",
         {{"Authorization",
           "Bearer " +
               Token(
                   {{"iss", "tovu-local-auth"}, {"sub", s.uid}, {"exp", now}, {"provider", "anonymous"}})}}},
        {"alg none", {{"Authorization", "Bearer " + forgedAlgNone}}},
        {"unknown account",
         {{"Authorization", "Bearer " + Token({{"iss", "tovu-local-auth"},
                                               {"sub", "nobody"},
                                               {"exp", now + 60},
                                               {"provider", "anonymous"}})}}},
    };
    for (const auto& [name, headers] : attempts) {
        // The token argument stays empty so that Raw adds no second Authorization header to the
        // one under test.
        auto reply = Http().Raw("POST", "/spin", R"({"multiplier":1})", {}, headers);
        EXPECT_EQ(reply.status, 401) << name;
        EXPECT_EQ(reply.ErrorCode(), 4010) << name;
    }
    // The whole player can be compared because the clock stands still during the test.
    EXPECT_EQ(PlayerState(s.uid), before);
}

TEST_F(PipelineTest, TheIdTokenExpiresWithTheClock) {
    Session s = Guest();
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 200);
    // Exactly the default lifetime of 3600 seconds. The token was issued at the start time, so the
    // clock now equals its expiry and the next call must fail.
    Advance(3600);
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 401);
    // Sent without an ID token: the refresh token alone is enough to get a new one.
    auto refreshed = Post("/auth/refresh", {{"refreshToken", s.refreshToken}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(Post("/user/refresh", {}, refreshed.body["idToken"].get<std::string>()).status, 200);
}

TEST_F(PipelineTest, BadBodiesGet400WithACodeAndNeverA500) {
    Session s = Guest();
    json before = PlayerState(s.uid);
    // The cases cover text that is not JSON, a body that is not an object, missing or mistyped
    // fields, numbers that are fractional or too large for an integer, 200 nested arrays and an
    // overlong name. The last body is valid JSON with a legal multiplier, so only its size of
    // about 1,000,000 bytes can be the reason. It is over the 64 KiB allowed to a game call but
    // under the transport limit, and therefore gets 400 and not 413.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/spin", "not json"},
        {"/spin", "[1]"},
        {"/spin", "{\"multiplier\":\"1\"}"},
        {"/spin", "{}"},
        {"/spin", "{\"multiplier\":1e30}"},
        {"/spin", "{\"multiplier\":99999999999999999999999}"},
        {"/spin", "{\"multiplier\":1.5}"},
        {"/spin", std::string(200, '[') + std::string(200, ']')},
        {"/build", "{\"type\":7}"},
        {"/build", "{\"type\":\"" + std::string(5000, 'x') + "\"}"},
        {"/store/buy", "{\"itemId\":\"gold_small\",\"receipt\":\"text\"}"},
        {"/gifts/send", "{\"type\":\"gold\",\"userIds\":\"someone\"}"},
        {"/user/edit", "{\"name\":null}"},
        {"/settings/notifications/update", "{\"notificationType\":\"general\",\"isOn\":\"yes\"}"},
        {"/rewards/claim", "{\"claimToken\":[]}"},
        {"/spin", "{\"multiplier\":1,\"pad\":\"" + std::string(1000 * 1000, 'a') + "\"}"},
    };
    for (const auto& [path, body] : cases) {
        auto reply = Http().Raw("POST", path, body, s.idToken);
        EXPECT_EQ(reply.status, 400) << path << " " << body.substr(0, 60);
        EXPECT_GE(reply.ErrorCode(), 4000) << path << " " << body.substr(0, 60);
    }
    // Beyond the transport limit the HTTP layer refuses the body; the server goes on serving.
    auto huge = Http().Raw("POST", "/spin", std::string(2 * 1024 * 1024, ' '), s.idToken);
    // The server may close while the client is still writing its 2 MiB. The client then has no
    // reply to report, which shows as status 0.
    EXPECT_TRUE(huge.status == 413 || huge.status == 0) << huge.status;
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 200);
    json after = PlayerState(s.uid);
    EXPECT_EQ(after["spins"], before["spins"]);
    EXPECT_EQ(after["gold"], before["gold"]);
}

TEST_F(PipelineTest, PathsAreCaseSensitiveAndBothRefreshRoutesAnswer) {
    Session s = Guest();
    // The two spellings of this route are both accepted, but that is no general case folding:
    // "/USER/refresh" below is unknown.
    auto upper = Post("/user/Refresh", {}, s.idToken);
    auto lower = Post("/user/refresh", {}, s.idToken);
    ASSERT_EQ(upper.status, 200);
    ASSERT_EQ(lower.status, 200);
    EXPECT_TRUE(upper.body.contains("userData"));
    EXPECT_TRUE(lower.body.contains("tokensData"));
    EXPECT_EQ(Post("/USER/refresh", {}, s.idToken).status, 404);
    // A known path with the wrong method is answered like an unknown path, with 404.
    EXPECT_EQ(Http().Raw("GET", "/spin", "", s.idToken).status, 404);
}

TEST_F(PipelineTest, AGameCallBeforeTheFirstLoginIsRefused) {
    // Only the account exists here. Its token is valid, so the refusal is a 400 about the missing
    // login and not a 401.
    Session s = SignUp();
    auto reply = Post("/spin", {{"multiplier", 1}}, s.idToken);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.ErrorCode(), 4107);
}

TEST_F(PipelineTest, AConfigPatchFromTheEmbedderWinsOverTheBuiltInWorld) {
    // The fixture has already started a default server, and the patch is applied only when a
    // server starts.
    StopServer();
    Server::Options options = DefaultOptions();
    // Only "none" left to draw: every spin of the patched world is a blank.
    options.configPatch = R"({"spin": {"weights": {"gold": 0, "big_gold": 0, "spins": 0, "defense": 0,
                                                 "attack": 0, "loot": 0, "challenge": 0}}})";
    StartServer(options);
    Session s = Guest();
    // With every other weight at zero the draw has one possible result, so the seed and the number
    // of spins do not matter.
    for (int i = 0; i < 20; ++i) {
        auto reply = Post("/spin", {{"multiplier", 1}}, s.idToken);
        ASSERT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body["spinResult"]["type"], "none");
    }

    StopServer();
    Server::Options broken = DefaultOptions();
    // Valid JSON, but an array cannot be a patch over the world data.
    broken.configPatch = "[1, 2]";
    // Built outside the EXPECT_THROW because the constructor has to accept these options; it is
    // Start that reads and refuses them.
    Server refused(broken);
    EXPECT_THROW(refused.Start(), std::runtime_error);
    // A refused start must not keep another server in the same process from starting.
    StartServer(DefaultOptions());
}

TEST_F(PipelineTest, ConcurrentRequestsAreSerialisedTransactions) {
    Session s = Guest();
    // Brings the balance to 1000, enough for all 80 spins, so none is refused for lack of spins.
    Debug(s, {{"functionName", "GetSpins"}, {"spinsAmount", 1000}});
    // One outcome for each of the 8 x 10 spins. Fixing them all to gold makes the total
    // independent of the order in which the threads are served.
    ForceSpins(std::vector<std::string>(80, "gold"));
    std::vector<std::thread> threads;
    std::atomic<int> ok{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            // A client per thread gives each its own connection, so requests can overlap at the
            // server.
            Client client(port_);
            for (int i = 0; i < 10; ++i) {
                ok += client.Post("/spin", {{"multiplier", 1}}, s.idToken).status == 200 ? 1 : 0;
            }
        });
    }
    // The threads use ok and s by reference, so they must finish before either is read or goes out
    // of scope.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(ok.load(), 80);
    json player = PlayerState(s.uid);
    // Each spin costs 1 and pays 100 gold at multiplier 1, so 920 spins and 18000 gold remain. Two
    // spins working from the same old balance would leave too many spins or too little gold.
    EXPECT_EQ(player["spins"], 1000 - 80);
    EXPECT_EQ(player["gold"], 10000 + 80 * 100);
}

// Every refusal, whether the HTTP layer or a route makes it, is a JSON object with its code and message and
// the two status headers.
TEST_F(PipelineTest, EveryRefusalCarriesItsCodeAndMessage) {
    Session s = Guest();
    // A complete header line with its line ending, ready to be pasted into the hand-written
    // requests.
    const std::string auth = "Authorization: Bearer " + s.idToken + "\r\n";
    // Frames a request with a correct Content-Length. Every line in headers must end with its own
    // line break, since the length follows directly.
    auto post = [](const std::string& path, const std::string& headers, const std::string& body) {
        return "POST " + path + " HTTP/1.1\r\nHost: t\r\n" + headers +
               "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    // One byte over the transport limit of 1 MiB + 64 KiB: 1,114,113 bytes, or 110001 in
    // hexadecimal. The chunked case below writes that number as its chunk size, so the two must
    // change together.
    const std::string tooBig(1024 * 1024 + 64 * 1024 + 1, ' ');
    // The request is kept as raw bytes because an HTTP client library would not send most of these
    // malformed forms.
    struct Case {
        const char* name;
        std::string request;
        int status;
        int code;
    };
    // Bodies over the transport limit get 413 whatever their content type or framing, and an
    // announced length is enough even if no body follows. A game body over 64 KiB but below that
    // limit gets 400: 0x11800 is 71,680 bytes, the same as 70 * 1024. Several framing cases carry
    // no token and still expect 400, 417 or 501, so framing is judged before sign-in. The sign-in
    // route answers with its own code, 13 instead of 4100.
    const std::vector<Case> cases = {
        {"json body over the limit", post("/spin", auth + "Content-Type: application/json\r\n", tooBig), 413,
         4130},
        {"form body over the limit",
         post("/spin", auth + "Content-Type: application/x-www-form-urlencoded\r\n", tooBig), 413, 4130},
        {"multipart body over the limit",
         post("/spin", auth + "Content-Type: multipart/form-data; boundary=b\r\n", tooBig), 413, 4130},
        {"text body over the limit", post("/remote-config", "Content-Type: text/plain\r\n", tooBig), 413,
         4130},
        {"chunked body over the limit",
         "POST /spin HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n" + "110001\r\n" + tooBig +
             "\r\n0\r\n\r\n",
         413, 4130},
        {"announced body over the limit",
         "POST /spin HTTP/1.1\r\n" + auth + "Expect: 100-continue\r\nContent-Length: 9999999\r\n\r\n", 413,
         4130},
        {"form game body over 64 KiB",
         post("/spin", auth + "Content-Type: application/x-www-form-urlencoded\r\n",
              std::string(70 * 1024, 'a')),
         400, 4100},
        {"form body that is not JSON",
         post("/spin", auth + "Content-Type: application/x-www-form-urlencoded\r\n",
              "multiplier=1&pad=" + std::string(9000, 'a')),
         400, 4100},
        {"chunked game body over 64 KiB",
         "POST /spin HTTP/1.1\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n11800\r\n" +
             std::string(0x11800, 'a') + "\r\n0\r\n\r\n",
         400, 4100},
        {"POST without a length", "POST /spin HTTP/1.1\r\nHost: t\r\n" + auth + "\r\n", 400, 4100},
        {"conflicting lengths", "POST /spin HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n{", 400,
         4100},
        {"length and chunks",
         "POST /spin HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n", 400, 4100},
        {"other transfer encoding", "POST /spin HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", 501, 5000},
        {"other expectation", "POST /spin HTTP/1.1\r\nExpect: later\r\nContent-Length: 0\r\n\r\n", 417, 4100},
        {"PUT on a game route", "PUT /spin HTTP/1.1\r\n" + auth + "Content-Length: 2\r\n\r\n{}", 404, 4040},
        {"DELETE on a game route", "DELETE /spin HTTP/1.1\r\n" + auth + "\r\n", 404, 4040},
        {"GET on a game route", "GET /spin HTTP/1.1\r\n" + auth + "\r\n", 404, 4040},
        {"unknown method", "BREW /spin HTTP/1.1\r\n\r\n", 400, 4100},
        {"unknown route", post("/no/such/route", auth, "{}"), 404, 4040},
        {"bad request line", "HELLO\r\n\r\n", 400, 4100},
        {"HTTP/2 request line", "GET /remote-config HTTP/2.0\r\n\r\n", 505, 5000},
        {"request line too long", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414, 4100},
        {"head too large", "GET /remote-config HTTP/1.1\r\nX: " + std::string(20000, 'a') + "\r\n\r\n", 431,
         4100},
        {"bad header line", "GET /remote-config HTTP/1.1\r\nno colon here\r\n\r\n", 400, 4100},
        {"no token", post("/spin", "", R"({"multiplier":1})"), 401, 4010},
        {"bad body", post("/spin", auth, R"({"multiplier":"1"})"), 400, 4100},
        {"bad sign-in body", post("/auth/signIn", "", "[]"), 400, 13},
    };
    for (const Case& c : cases) {
        // A new connection for each case, because unread bytes of a refused request could
        // otherwise be taken for the start of the next one.
        RawClient client(port_);
        ASSERT_TRUE(client.Connected());
        client.Send(c.request);  // the server may refuse before it has read everything
        auto reply = client.Read(10000);
        EXPECT_EQ(reply.status, c.status) << c.name;
        json body = json::parse(reply.body, nullptr, false);
        // Stops here if the body is not an object, since value() below would throw and hide the
        // name of the case.
        ASSERT_TRUE(body.is_object()) << c.name << ": " << reply.body;
        EXPECT_EQ(body.value("errorCode", -1), c.code) << c.name;
        EXPECT_FALSE(body.value("message", "").empty()) << c.name << ": " << reply.body;
        EXPECT_EQ(reply.Header("Content-Type"), "application/json") << c.name;
        EXPECT_FALSE(reply.Header("Version-Status").empty()) << c.name;
        EXPECT_TRUE(IsoTime::Parse(reply.Header("Server-Time")).has_value()) << c.name;
    }
    // A forced update and an injected fault's default body say why too.
    Test("/_test/fault", {{"path", "/user/refresh"}, {"status", 503}});
    auto faulted = Post("/user/refresh", {}, s.idToken);
    EXPECT_EQ(faulted.status, 503);
    EXPECT_FALSE(faulted.body.value("message", "").empty()) << faulted.text;
    Test("/_test/version", {{"minVersion", "2.0"}});
    auto old = Http().Post("/user/refresh", json::object(), s.idToken, {{"version", "1.0"}});
    EXPECT_EQ(old.status, 403);
    EXPECT_EQ(old.ErrorCode(), 4030);
    EXPECT_FALSE(old.body.value("message", "").empty()) << old.text;
}

TEST_F(PipelineTest, TheContentTypeDoesNotChangeWhatABodyMayBe) {
    Session s = Guest();
    // A JSON body of more than 8 KiB is read as JSON whatever the client calls it.
    json spin = {{"multiplier", 1}, {"pad", std::string(9000, 'p')}};
    for (const char* type : {"application/json", "application/x-www-form-urlencoded", "text/plain",
                             "multipart/form-data; boundary=b"}) {
        // A blank outcome leaves nothing pending. A forced attack, for example, would make the
        // next round's spin fail with 4103.
        ForceSpins({"none"});
        auto reply = Http().Raw("POST", "/spin", spin.dump(), s.idToken, {{"Content-Type", type}});
        EXPECT_EQ(reply.status, 200) << type << " " << reply.text.substr(0, 100);
    }
}

TEST_F(PipelineTest, HalfSentConnectionsDoNotStallOtherPlayers) {
    StopServer();
    Server::Options options = DefaultOptions();
    options.requestTimeoutMs = 120000;  // far longer than the test would wait for its reply
    StartServer(options);
    // Holds the clients until the test ends, so that their connections stay open while the other
    // player is served.
    std::vector<std::unique_ptr<RawClient>> slow;
    // Even connections stop in the middle of a header. Odd ones complete the head but send 1 of
    // the 50 body bytes they announce, so both stages of waiting are covered.
    for (int i = 0; i < 64; ++i) {
        slow.push_back(std::make_unique<RawClient>(port_));
        ASSERT_TRUE(slow.back()->Send(
            i % 2 == 0 ? std::string("POST /spin HTTP/1.1\r\nAuthorization: Bear")
                       : std::string("POST /spin HTTP/1.1\r\nContent-Length: 50\r\n\r\n{")));
    }
    Session s = Guest();  // sign-up and login, each answered at once
    // login stays null if no reply arrives. The ordinary client gives up after 10 seconds, long
    // before the 120-second deadline could free a stalled server.
    EXPECT_FALSE(s.login.is_null());
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 200);
}

TEST_F(PipelineTest, ARequestThatDoesNotArriveInTimeGetsA408AndTheConnectionCloses) {
    StopServer();
    Server::Options options = DefaultOptions();
    // This deadline runs in real time: the test never advances the manual clock and still expects
    // the 408.
    options.requestTimeoutMs = 300;
    StartServer(options);
    RawClient client(port_);
    // Announces 10 body bytes and sends one, so the request can never complete.
    ASSERT_TRUE(client.Send("POST /auth/signUp HTTP/1.1\r\nContent-Length: 10\r\n\r\n{"));
    auto reply = client.Read(10000);  // waits on the socket for the server's deadline
    EXPECT_EQ(reply.status, 408);
    EXPECT_EQ(json::parse(reply.body, nullptr, false).value("errorCode", -1), 4100);
    // The close may be seen together with the reply or only afterwards, so either is accepted.
    EXPECT_TRUE(reply.closed || client.WaitClosed(10000));
}

// Runs the server on a database file, so that Restart brings back the same world. The file belongs
// to one test and is removed before and after it.
class PersistenceTest : public ServerTest {
protected:
    // Replaces the base SetUp without calling it, as that would start a server without a database.
    void SetUp() override {
        // The process id and test name keep tests that run at the same time from sharing a file.
        dbPath_ = (std::filesystem::temp_directory_path() /
                   ("tovu-server-test-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db"))
                      .string();
        // A file left by an interrupted run that had the same process id would otherwise be loaded
        // as this test's world.
        RemoveDb();
        auto options = DefaultOptions();
        options.dbPath = dbPath_;
        StartServer(options);
    }
    void TearDown() override {
        // The server has to let go of the database before its files are removed.
        StopServer();
        RemoveDb();
    }
    void RemoveDb() {
        // The two suffixes are the side files SQLite keeps in write-ahead mode. Removing a file
        // that does not exist is no error, so it does not matter which are present.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(dbPath_ + suffix);
        }
    }
    std::string dbPath_;
};

TEST_F(PersistenceTest, ThePlayerIsAsItWasAfterARestart) {
    Session s = Guest();
    Spin(s, "gold", 2);
    ASSERT_EQ(Post("/build", {{"type", "house"}}, s.idToken).status, 200);
    Spin(s, "attack");  // leaves an attack pending
    json before = Post("/user/refresh", {}, s.idToken).body["userData"];
    // Must be read now, because Restart destroys this server and its address with it.
    std::string oldBase = server_->BaseUrl();

    Restart();
    auto after = Post("/user/refresh", {}, s.idToken);
    ASSERT_EQ(after.status, 200) << after.text;
    // Addresses follow the server's new port; everything else is as it was.
    std::string expected = before.dump();
    for (auto pos = expected.find(oldBase); pos != std::string::npos; pos = expected.find(oldBase, pos)) {
        expected.replace(pos, oldBase.size(), server_->BaseUrl());
    }
    // Compared as text because the addresses were replaced in the text. JSON objects are dumped
    // with sorted keys, so equal content gives equal strings.
    EXPECT_EQ(after.body["userData"].dump(), expected);
    EXPECT_EQ(Post("/spin", {{"multiplier", 1}}, s.idToken).ErrorCode(),
              4103);  // the attack is still pending

    // The refresh token survives too, even under a new secret (it is stored, hashed, with the account).
    auto options = options_;
    // A new secret breaks the signature of every ID token issued before, hence the 401 below; the
    // refresh then yields a token signed with the new one.
    options.secret = "a-different-secret";
    StopServer();
    StartServer(options);
    EXPECT_EQ(Post("/user/refresh", {}, s.idToken).status, 401);
    auto refreshed = Post("/auth/refresh", {{"refreshToken", s.refreshToken}});
    ASSERT_EQ(refreshed.status, 200) << refreshed.text;
    auto again = Post("/user/refresh", {}, refreshed.body["idToken"].get<std::string>());
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.body["userData"]["currencies"], before["currencies"]);
}

TEST_F(PersistenceTest, AStoreTransactionPaysOnceAcrossARestart) {
    Session s = Guest();
    // The same transaction id is sent three times: twice by the buyer, with a restart between, and
    // once by another player.
    json buy = {
        {"itemId", "spins_small"},
        {"receipt",
         {{"Store", "LocalStore"}, {"TransactionID", "tx-restart"}, {"Payload", "com.tovu.spins.small"}}}};
    auto first = Post("/store/buy", buy, s.idToken);
    ASSERT_EQ(first.status, 200) << first.text;
    Restart();
    auto again = Post("/store/buy", buy, s.idToken);
    ASSERT_EQ(again.status, 200);
    // The repeated purchase is answered like the first, so a client that lost the reply can retry.
    // The balance below shows that the second answer added nothing.
    EXPECT_EQ(again.body["claimedRewards"], first.body["claimedRewards"]);
    EXPECT_EQ(PlayerState(s.uid)["spins"], 150);
    Session other = Guest();
    // A transaction belongs to the account that first used it, so another player's attempt is an
    // error and not a repeat.
    EXPECT_EQ(Post("/store/buy", buy, other.idToken).ErrorCode(), 4108);
}

TEST_F(PersistenceTest, ARefusedRequestLeavesNothingBehind) {
    Session s = Guest();
    // Leaves an attack pending, so the call below fails because of its building name and not for
    // lack of an attack.
    Spin(s, "attack");
    json before = PlayerState(s.uid);
    EXPECT_EQ(Post("/attack", {{"type", "no-such-building"}}, s.idToken).ErrorCode(), 4104);
    // The restarted server knows only what reached the database, so a half-finished change that
    // had been saved would show up now.
    Restart();
    json after = PlayerState(s.uid);
    // The refused call must not use up the attack; the player can still carry it out.
    EXPECT_EQ(after["pending"], before["pending"]);
    EXPECT_EQ(after["gold"], before["gold"]);
}

}  // namespace
}  // namespace Tovu::TestServer::Testing
