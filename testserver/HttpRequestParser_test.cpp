// The request parser: every way a body can come in, and every refusal, fed whole and one byte at a time.
#include "testserver/HttpRequestParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tovu::TestServer {
namespace {

// Limits small enough that a short literal can cross each of them: a body of 17 bytes or a fifth
// header is already too much.
HttpRequestParser::Limits SmallLimits() {
    HttpRequestParser::Limits limits;
    limits.maxRequestLineBytes = 64;
    limits.maxHeadBytes = 256;
    limits.maxHeaders = 4;
    limits.maxBodyBytes = 16;
    return limits;
}

// One row of the table: the bytes fed in and the state the parser must end in. status is compared
// only for a failed row and body only for a complete one, so rows leave out what does not apply.
struct Case {
    const char* name;
    std::string input;
    HttpRequestParser::State state;
    int status = 0;         // of a refusal
    std::string body = {};  // of a complete request
};

// Defined above Cases() on purpose: the suite below calls Cases() while this file's globals are
// being initialised, which happens in order of definition.
const std::string kHost = "Host: h\r\n";

std::vector<Case> Cases() {
    using S = HttpRequestParser::State;
    // The rows fall into three groups: requests that complete, requests that are refused, and two
    // that are cut short and must stay in Head or Body without an error. In the chunked row over
    // the limit the first chunk of 9 fits into 16, and the second, making 18, is refused at its
    // size line.
    return {
        {"GetWithoutBody", "GET /remote-config HTTP/1.1\r\n" + kHost + "\r\n", S::Complete, 0, ""},
        {"ContentLength", "POST /spin HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", S::Complete, 0, "hello"},
        {"EmptyContentLength", "POST /spin HTTP/1.1\r\nContent-Length: 0\r\n\r\n", S::Complete, 0, ""},
        {"FormEncodedIsJustBytes",
         "POST /spin HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
         "3\r\n\r\na=b",
         S::Complete, 0, "a=b"},
        {"Chunked",
         "POST /spin HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2;ext=1\r\nde\r\n0\r\n\r\n",
         S::Complete, 0, "abcde"},
        {"ChunkedWithTrailer",
         "POST /spin HTTP/1.1\r\nTransfer-Encoding: Chunked\r\n\r\n1\r\nx\r\n0\r\nT: v\r\n\r\n", S::Complete,
         0, "x"},
        {"BareLineFeeds", "POST /spin HTTP/1.0\nContent-Length: 2\n\n{}", S::Complete, 0, "{}"},
        {"BlankLinesBeforeTheRequest", "\r\n\r\nGET / HTTP/1.1\r\n\r\n", S::Complete, 0, ""},
        {"BodyOverTheLimitByLength", "POST /spin HTTP/1.1\r\nContent-Length: 17\r\n\r\n", S::Failed, 413},
        {"FormEncodedOverTheLimit",
         "POST /spin HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: "
         "17\r\n\r\n",
         S::Failed, 413},
        {"MultipartOverTheLimit",
         "POST /spin HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=b\r\nContent-Length: 99\r\n\r\n",
         S::Failed, 413},
        {"ChunkedOverTheLimit",
         "POST /spin HTTP/1.1\r\nTransfer-Encoding: "
         "chunked\r\n\r\n9\r\n123456789\r\n9\r\n123456789\r\n0\r\n\r\n",
         S::Failed, 413},
        {"PostWithoutALength", "POST /spin HTTP/1.1\r\n" + kHost + "\r\n", S::Failed, 400},
        {"BothLengthAndChunks",
         "POST /spin HTTP/1.1\r\nContent-Length: 1\r\nTransfer-Encoding: chunked\r\n\r\n", S::Failed, 400},
        {"TwoDifferentLengths", "POST /spin HTTP/1.1\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\n",
         S::Failed, 400},
        {"NotANumber", "POST /spin HTTP/1.1\r\nContent-Length: -1\r\n\r\n", S::Failed, 400},
        {"OtherTransferEncoding", "POST /spin HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n", S::Failed, 501},
        {"BadChunkSize", "POST /spin HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", S::Failed, 400},
        {"OtherExpectation", "POST /spin HTTP/1.1\r\nExpect: magic\r\nContent-Length: 0\r\n\r\n", S::Failed,
         417},
        {"BadRequestLine", "HELLO\r\n\r\n", S::Failed, 400},
        {"NotHttp1", "GET / HTTP/2.0\r\n\r\n", S::Failed, 505},
        {"BadHeaderLine", "GET / HTTP/1.1\r\nno colon\r\n\r\n", S::Failed, 400},
        {"FoldedHeader", "GET / HTTP/1.1\r\nA: b\r\n  c\r\n\r\n", S::Failed, 400},
        {"LongRequestLine", "GET /" + std::string(100, 'a') + " HTTP/1.1\r\n\r\n", S::Failed, 414},
        {"LongHead", "GET / HTTP/1.1\r\nA: " + std::string(300, 'a') + "\r\n\r\n", S::Failed, 431},
        {"TooManyHeaders", "GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\nE: 5\r\n\r\n", S::Failed, 431},
        {"HalfSentHead", "POST /spin HTTP/1.1\r\nContent-Le", S::Head},
        {"HalfSentBody", "POST /spin HTTP/1.1\r\nContent-Length: 9\r\n\r\nabc", S::Body},
    };
}

class ParserCases : public ::testing::TestWithParam<Case> {};

// Feeding single bytes puts a piece boundary at every possible place, including inside a line end
// or a chunk size. The two ways can also reach a refusal by different code: the long request line
// fails in ParseRequestLine when fed whole, but in FeedHead at its 65th byte when fed singly.
TEST_P(ParserCases, WholeAndByteByByteGiveTheSameResult) {
    const Case& c = GetParam();
    for (bool byteByByte : {false, true}) {
        HttpRequestParser parser(SmallLimits());
        if (byteByByte) {
            for (char ch : c.input) {
                // Stops at the first final state, as a caller would, so bytes after a refusal are
                // not offered again.
                if (parser.GetState() == HttpRequestParser::State::Head ||
                    parser.GetState() == HttpRequestParser::State::Body) {
                    parser.Feed(std::string_view(&ch, 1));
                }
            }
        } else {
            // One call is enough even for a head and body together, since Feed loops over both.
            parser.Feed(c.input);
        }
        // An assertion that ends the test, because the checks below mean nothing in the wrong
        // state. The message tells which of the two ways failed.
        ASSERT_EQ(parser.GetState(), c.state) << (byteByByte ? "byte by byte" : "whole");
        if (c.state == HttpRequestParser::State::Failed) {
            EXPECT_EQ(parser.ErrorStatus(), c.status);
            EXPECT_FALSE(parser.ErrorMessage().empty());
        }
        if (c.state == HttpRequestParser::State::Complete) {
            EXPECT_EQ(parser.Request().body, c.body);
        }
    }
}

// The generator names each test after its row, so a failure shows the row's name instead of an
// index. The names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(HttpRequestParser, ParserCases, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRequestParser, ReadsTheRequestLineAndHeaders) {
    HttpRequestParser parser(SmallLimits());
    // Packs several rules into one request: an encoded slash in the path, a query, the older
    // version, and a header whose name and value differ in letter case from what is asked for
    // later.
    parser.Feed("POST /user%2FRefresh?x=1 HTTP/1.0\r\nconnection: Keep-Alive\r\nContent-Length: 0\r\n\r\n");
    ASSERT_EQ(parser.GetState(), HttpRequestParser::State::Complete);
    // Taking the request also resets the parser, which the last two checks rely on.
    HttpRequest request = parser.TakeRequest();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/user/Refresh");
    EXPECT_EQ(request.query, "x=1");
    EXPECT_EQ(request.minorVersion, 0);
    EXPECT_EQ(request.Header("CONNECTION"), "Keep-Alive");
    // HTTP/1.0 closes by default, so this is true only because of the Connection header.
    EXPECT_TRUE(request.KeepAlive());
    EXPECT_EQ(parser.GetState(), HttpRequestParser::State::Head);  // ready for the next one
    EXPECT_FALSE(parser.Started());
}

TEST(HttpRequestParser, StopsAtTheEndOfARequestSoThatTheNextOneStaysWithTheCaller) {
    HttpRequestParser parser(SmallLimits());
    std::string two = "POST /a HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}GET /b HTTP/1.1\r\n\r\n";
    // The first request ends after the two bytes "{}", so taken points at the "G" of the second.
    std::size_t taken = parser.Feed(two);
    ASSERT_EQ(parser.GetState(), HttpRequestParser::State::Complete);
    EXPECT_EQ(two.substr(taken), "GET /b HTTP/1.1\r\n\r\n");
    // Must come before the next Feed: a parser that still holds a complete request takes no bytes.
    EXPECT_EQ(parser.TakeRequest().body, "{}");
    parser.Feed(two.substr(taken));
    ASSERT_EQ(parser.GetState(), HttpRequestParser::State::Complete);
    EXPECT_EQ(parser.Request().path, "/b");
}

TEST(HttpRequestParser, AskingForContinueIsSeenBeforeTheBodyAndARefusedBodyIsNotWaitedFor) {
    HttpRequestParser waits(SmallLimits());
    // The head is complete and the 4 declared bytes are within the limit of 16, so the parser sits
    // in Body with nothing read.
    waits.Feed("POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 4\r\n\r\n");
    EXPECT_TRUE(waits.WantsContinue());
    // Two of four bytes are enough: once the body has begun, the client is no longer waiting for
    // an answer.
    waits.Feed("ab");
    EXPECT_FALSE(waits.WantsContinue());

    HttpRequestParser refused(SmallLimits());
    // 400 is over the limit of 16, so the refusal comes from the head alone, before any body byte.
    refused.Feed("POST /a HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 400\r\n\r\n");
    EXPECT_EQ(refused.ErrorStatus(), 413);
    EXPECT_EQ(refused.BytesToDiscard(), 0u);  // the client waits for a go-ahead that never comes

    HttpRequestParser sent(SmallLimits());
    sent.Feed("POST /a HTTP/1.1\r\nContent-Length: 400\r\n\r\n");
    EXPECT_EQ(sent.ErrorStatus(), 413);
    EXPECT_EQ(sent.BytesToDiscard(), 400u);  // on its way: read and dropped before the connection closes
}

TEST(HttpRequestParser, KeepAliveFollowsTheVersionAndTheConnectionHeader) {
    struct KeepCase {
        const char* head;
        bool keep;
    };
    // The rows cover the default of each version and the header that overrides it. "Upgrade,
    // Close" checks that a token is found anywhere in the list, after a space and in another
    // letter case.
    for (const KeepCase& c : {KeepCase{"GET / HTTP/1.1\r\n\r\n", true},
                              KeepCase{"GET / HTTP/1.1\r\nConnection: close\r\n\r\n", false},
                              KeepCase{"GET / HTTP/1.1\r\nConnection: Upgrade, Close\r\n\r\n", false},
                              KeepCase{"GET / HTTP/1.0\r\n\r\n", false},
                              KeepCase{"GET / HTTP/1.0\r\nConnection: keep-alive\r\n\r\n", true}}) {
        HttpRequestParser parser(SmallLimits());
        // No row has a body or a length, so each GET is complete at its empty line.
        parser.Feed(c.head);
        ASSERT_EQ(parser.GetState(), HttpRequestParser::State::Complete) << c.head;
        EXPECT_EQ(parser.Request().KeepAlive(), c.keep) << c.head;
    }
}

}  // namespace
}  // namespace Tovu::TestServer
