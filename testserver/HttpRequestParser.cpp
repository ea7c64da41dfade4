/*
 * Turns a stream of bytes into one HTTP request by a small state machine. Feed hands the bytes to
 * the head reader until an empty line ends the head, and ParseHead then decides from the headers
 * whether a body follows and how its end is found: by a counted length or by chunks. The matching
 * body reader fills the request until it is complete. Any broken rule goes through Fail, which
 * stops all further reading. After a complete request, TakeRequest hands it out and resets the
 * parser for the next one.
 */
#include "testserver/HttpRequestParser.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

namespace Tovu::TestServer {

namespace {
// Takes an unsigned char because isalnum is undefined for negative values, which a plain char can
// hold.
bool IsTokenChar(unsigned char c) {
    return std::isalnum(c) ||
           std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](char c) { return IsTokenChar(static_cast<unsigned char>(c)); });
}

// Strips spaces and tabs only. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Turns "%2F" into 2 * 16 + 15 = 47, a slash. A percent sign without two hex digits after it, as
// in "%zz" or a final "%4", is kept as it stands, so decoding cannot fail.
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
            HexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// The next line of text (without its CR LF or LF) and what follows it; false when no line end is left.
bool NextLine(std::string_view& rest, std::string_view& line) {
    std::size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
        return false;
    }
    line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    rest.remove_prefix(end + 1);
    return true;
}

// Refuses empty text, signs and spaces, so "-1" fails at its first character. The result is
// written only on success.
bool ParseUnsigned(std::string_view text, int base, std::uint64_t& out) {
    if (text.empty() || text.size() > 18) {
        return false;
    }
    std::uint64_t value = 0;
    for (char c : text) {
        int digit = base == 16 ? HexValue(c) : (c >= '0' && c <= '9' ? c - '0' : -1);
        if (digit < 0) {
            return false;
        }
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
    }
    out = value;
    return true;
}
}  // namespace

// Puts back every field except limits_, which holds for the parser's whole life. A field added to
// the class needs its line here, or it leaks into the next request on the connection.
void HttpRequestParser::Reset() {
    state_ = State::Head;
    started_ = false;
    head_.clear();
    request_ = HttpRequest{};
    chunked_ = false;
    expectContinue_ = false;
    contentLength_ = 0;
    bodyBytesSeen_ = 0;
    discard_ = 0;
    chunkState_ = ChunkState::Size;
    chunkLine_.clear();
    chunkRemaining_ = 0;
    trailerBytes_ = 0;
    errorStatus_ = 0;
    errorMessage_.clear();
}

HttpRequest HttpRequestParser::TakeRequest() {
    // Moved out before Reset, which would otherwise empty it.
    HttpRequest out = std::move(request_);
    Reset();
    return out;
}

void HttpRequestParser::Fail(int status, std::string message) {
    // Leaving Head and Body is what ends the loops in Feed and FeedChunked, so callers of Fail
    // only need to return.
    state_ = State::Failed;
    errorStatus_ = status;
    errorMessage_ = std::move(message);
}

std::size_t HttpRequestParser::Feed(std::string_view data) {
    std::size_t taken = 0;
    // One call can pass from the head into the body: the head reader gives back what lies after
    // the head, and the next round offers it to the body reader. Once the request is complete or
    // has failed nothing more is taken.
    while (taken < data.size() && (state_ == State::Head || state_ == State::Body)) {
        std::string_view rest = data.substr(taken);
        taken += state_ == State::Head ? FeedHead(rest) : (chunked_ ? FeedChunked(rest) : FeedBody(rest));
    }
    return taken;
}

std::size_t HttpRequestParser::FeedHead(std::string_view data) {
    std::size_t taken = 0;
    if (!started_) {
        // Blank lines before a request are allowed and skipped.
        while (taken < data.size() && (data[taken] == '\r' || data[taken] == '\n')) {
            ++taken;
        }
        if (taken == data.size()) {
            return taken;
        }
        started_ = true;
    }
    // The empty line can be split between two pieces, so the scan steps back over the last three
    // bytes held. With "\n\r" already stored and "\n" arriving, it still sees the whole ending.
    std::size_t searchFrom = head_.size() >= 3 ? head_.size() - 3 : 0;
    std::size_t room = limits_.maxHeadBytes - head_.size();
    // One byte more than the limit may be stored, which is how the check below notices a head that
    // is too large. Failing there keeps the subtraction above from wrapping on a later call.
    std::string_view piece = data.substr(taken, std::min(data.size() - taken, room + 1));
    head_.append(piece);
    // The head ends at the first empty line (CR LF CR LF, or bare LF LF).
    std::size_t end = std::string::npos;
    for (std::size_t i = searchFrom; i < head_.size(); ++i) {
        if (head_[i] != '\n') {
            continue;
        }
        if (i + 1 < head_.size() && head_[i + 1] == '\n') {
            end = i + 2;
            break;
        }
        if (i + 2 < head_.size() && head_[i + 1] == '\r' && head_[i + 2] == '\n') {
            end = i + 3;
            break;
        }
    }
    if (end == std::string::npos) {
        std::size_t firstLine = head_.find('\n');
        // With no line end yet, everything held belongs to the request line, so an endless line is
        // refused at the smaller limit instead of filling the whole head buffer.
        if (firstLine == std::string::npos && head_.size() > limits_.maxRequestLineBytes) {
            Fail(414, "the request line is too long");
        } else if (head_.size() > limits_.maxHeadBytes) {
            Fail(431, "the request head is too large");
        }
        return taken + piece.size();
    }
    // The piece may run past the head. If a 40-byte head and 5 body bytes arrive together, 45 are
    // appended, 5 are cut off again and 40 are reported as taken.
    std::size_t overshoot = head_.size() - end;
    head_.resize(end);
    ParseHead();
    return taken + piece.size() - overshoot;
}

bool HttpRequestParser::ParseRequestLine(std::string_view line) {
    if (line.size() > limits_.maxRequestLineBytes) {
        Fail(414, "the request line is too long");
        return false;
    }
    std::size_t a = line.find(' ');
    // A missing first space carries npos over to b, so the test below covers both. Exactly two
    // spaces are accepted.
    std::size_t b = a == std::string_view::npos ? a : line.find(' ', a + 1);
    if (b == std::string_view::npos || line.find(' ', b + 1) != std::string_view::npos) {
        Fail(400, "a bad request line");
        return false;
    }
    std::string_view method = line.substr(0, a);
    std::string_view target = line.substr(a + 1, b - a - 1);
    std::string_view version = line.substr(b + 1);
    if (!IsToken(method) || target.empty()) {
        Fail(400, "a bad request line");
        return false;
    }
    if (version != "HTTP/1.1" && version != "HTTP/1.0") {
        // rfind with position 0 tests for a prefix: "HTTP/2.0" is a known protocol in an unserved
        // version and gets 505, while "FTP/1" is just a malformed line and gets 400.
        Fail(version.rfind("HTTP/", 0) == 0 ? 505 : 400,
             version.rfind("HTTP/", 0) == 0 ? "only HTTP/1.0 and HTTP/1.1 are served" : "a bad request line");
        return false;
    }
    if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0) {
        // The absolute form: the path starts after the authority.
        std::size_t slash = target.find('/', target.find("//") + 2);
        target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
    }
    if (target.front() != '/' && target != "*") {
        Fail(400, "a bad request target");
        return false;
    }
    std::size_t question = target.find('?');
    request_.method = std::string(method);
    // The query is split off before decoding, so an encoded "%3F" stays part of the path. The
    // query itself is stored still encoded.
    request_.path = PercentDecode(target.substr(0, question));
    request_.query =
        question == std::string_view::npos ? std::string() : std::string(target.substr(question + 1));
    request_.minorVersion = version.back() - '0';
    return true;
}

void HttpRequestParser::ParseHead() {
    std::string_view rest = head_;
    std::string_view line;
    // The result needs no check: FeedHead calls this only with a head that contains a line end.
    NextLine(rest, line);
    if (!ParseRequestLine(line)) {
        return;
    }
    while (NextLine(rest, line) && !line.empty()) {
        if (line.front() == ' ' || line.front() == '\t') {
            Fail(400, "folded header lines are not accepted");
            return;
        }
        std::size_t colon = line.find(':');
        // Requiring a token up to the colon also refuses an empty name and a space before the
        // colon.
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) {
            Fail(400, "a bad header line");
            return;
        }
        if (request_.headers.size() >= limits_.maxHeaders) {
            Fail(431, "too many request headers");
            return;
        }
        request_.headers.emplace_back(std::string(line.substr(0, colon)),
                                      std::string(Trim(line.substr(colon + 1))));
    }
    // rest and line are views into head_, so it is freed only now that method, path and headers
    // are copied out.
    head_.clear();
    head_.shrink_to_fit();

    std::string lengths;
    int lengthCount = 0;
    bool transfer = false;
    std::string encoding;
    for (const auto& [name, value] : request_.headers) {
        if (::strcasecmp(name.c_str(), "Content-Length") == 0) {
            ++lengthCount;
            // Repeated lengths pass when their text is identical; "5" and "05" count as a
            // conflict.
            if (lengthCount > 1 && value != lengths) {
                Fail(400, "conflicting Content-Length headers");
                return;
            }
            lengths = value;
        } else if (::strcasecmp(name.c_str(), "Transfer-Encoding") == 0) {
            transfer = true;
            // Several Transfer-Encoding headers are joined as one list, so "gzip" followed by
            // "chunked" gives "gzip,chunked" and is refused with 501 below.
            encoding += (encoding.empty() ? "" : ",") + value;
        }
    }
    const std::string& expect = request_.Header("Expect");
    expectContinue_ = ::strcasecmp(expect.c_str(), "100-continue") == 0;
    if (!expect.empty() && !expectContinue_) {
        Fail(417, "only \"Expect: 100-continue\" is understood");
        return;
    }
    if (transfer) {
        // The two headers could name different ends for the same body, and the next request would
        // then start at the wrong byte.
        if (lengthCount > 0) {
            Fail(400, "a request may not carry both Content-Length and Transfer-Encoding");
            return;
        }
        if (::strcasecmp(std::string(Trim(encoding)).c_str(), "chunked") != 0) {
            Fail(501, "only the chunked transfer encoding is understood");
            return;
        }
        chunked_ = true;
        state_ = State::Body;
        return;
    }
    if (lengthCount > 0) {
        if (!ParseUnsigned(lengths, 10, contentLength_)) {
            Fail(400, "a bad Content-Length");
            return;
        }
        if (contentLength_ > limits_.maxBodyBytes) {
            // A client waiting for permission has no reason to send the body, so nothing is left
            // to drop. Otherwise the whole declared length may be on its way.
            discard_ = expectContinue_ ? 0 : contentLength_;
            Fail(413, "the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
            return;
        }
        // Reserved only after the limit check, so a client cannot ask for more memory than the
        // limit by its header alone.
        request_.body.reserve(static_cast<std::size_t>(contentLength_));
        // An empty body completes here, because FeedBody runs only when another byte arrives and
        // that may never happen.
        state_ = contentLength_ == 0 ? State::Complete : State::Body;
        return;
    }
    // For other methods the lack of both headers means there is no body, and the request is
    // complete with its head.
    if (request_.method == "POST" || request_.method == "PUT" || request_.method == "PATCH") {
        Fail(400, "a " + request_.method + " needs a Content-Length (an empty body is fine)");
        return;
    }
    state_ = State::Complete;
}

std::size_t HttpRequestParser::FeedBody(std::string_view data) {
    // Taking no more than what is missing leaves the start of a pipelined request with the caller.
    std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(data.size(), contentLength_ - bodyBytesSeen_));
    request_.body.append(data.substr(0, n));
    bodyBytesSeen_ += n;
    if (bodyBytesSeen_ == contentLength_) {
        state_ = State::Complete;
    }
    return n;
}

std::size_t HttpRequestParser::FeedChunked(std::string_view data) {
    constexpr std::size_t kMaxLine = 1024;
    std::size_t taken = 0;
    // For "3\r\nabc\r\n0\r\n\r\n" the states run Size, Data for three bytes, DataEnd for the line
    // end after them, Size again, then Trailer on the zero, and the last empty line completes the
    // request.
    while (taken < data.size() && state_ == State::Body) {
        if (chunkState_ == ChunkState::Data) {
            std::size_t n =
                static_cast<std::size_t>(std::min<std::uint64_t>(data.size() - taken, chunkRemaining_));
            request_.body.append(data.substr(taken, n));
            taken += n;
            chunkRemaining_ -= n;
            bodyBytesSeen_ += n;
            if (chunkRemaining_ == 0) {
                chunkState_ = ChunkState::DataEnd;
            }
            continue;
        }
        // Size lines, the line end after a chunk's data, and trailer lines are read a line at a time.
        char c = data[taken++];
        // Counts framing bytes as well as data, so WantsContinue turns false at the first byte of
        // a size line, and the count is not the body's length.
        ++bodyBytesSeen_;
        if (c != '\n') {
            chunkLine_.push_back(c);
            // Bounds the memory a line without an end can use.
            if (chunkLine_.size() > kMaxLine) {
                Fail(400, "a bad chunked body");
            }
            continue;
        }
        std::string_view line = chunkLine_;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (chunkState_ == ChunkState::DataEnd) {
            if (!line.empty()) {
                Fail(400, "a bad chunked body");
            }
            chunkState_ = ChunkState::Size;
        } else if (chunkState_ == ChunkState::Size) {
            // Drops a chunk extension: "2;ext=1" gives "2". Without a semicolon the whole line is
            // kept.
            std::string_view size = Trim(line.substr(0, line.find(';')));
            std::uint64_t value = 0;
            if (!ParseUnsigned(size, 16, value)) {
                // Checked before any of the chunk is stored. With a limit of 16 and 9 bytes
                // joined, 7 remain, so a chunk of 9 is refused. The body never passes the limit,
                // so the subtraction cannot wrap.
                Fail(400, "a bad chunk size");
            } else if (value > limits_.maxBodyBytes - request_.body.size()) {
                discard_ =
                    4 * static_cast<std::uint64_t>(limits_.maxBodyBytes);  // the rest, of unknown length
                Fail(413, "the body is larger than " + std::to_string(limits_.maxBodyBytes) + " bytes");
            } else if (value == 0) {
                chunkState_ = ChunkState::Trailer;
            } else {
                chunkRemaining_ = value;
                chunkState_ = ChunkState::Data;
            }
        } else {  // trailer lines, ignored up to the empty one
            trailerBytes_ += chunkLine_.size();
            if (line.empty()) {
                state_ = State::Complete;
            } else if (trailerBytes_ > limits_.maxHeadBytes) {
                Fail(431, "the trailer is too large");
            }
        }
        // line is a view into chunkLine_, so this comes after its last use.
        chunkLine_.clear();
    }
    return taken;
}

}  // namespace Tovu::TestServer
