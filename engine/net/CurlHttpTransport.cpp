#include "engine/net/CurlHttpTransport.h"

#include <curl/curl.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/device/Console.h"

namespace Tovu::Engine {

namespace {

// Reply headers beyond this total are treated like an oversized body: a server that never ends its header
// block must not grow memory without bound.
constexpr std::size_t kMaxHeaderBytes = 1024 * 1024;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool SameName(const std::string& a, const char* b) {
    return ::strcasecmp(a.c_str(), b) == 0;
}

bool HasHeader(const HttpRequest& request, const char* name) {
    return std::any_of(request.headers.begin(), request.headers.end(),
                       [name](const HttpHeader& h) { return SameName(h.name, name); });
}

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Failures where no usable HTTP reply came back over the network.
bool IsNetworkFailure(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_HTTP2:
        case CURLE_PARTIAL_FILE:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3:
        case CURLE_QUIC_CONNECT_ERROR:
        case CURLE_SSL_CLIENTCERT:
        case CURLE_UNRECOVERABLE_POLL:
            return true;
        default:
            return false;
    }
}

}  // namespace

struct CurlHttpTransport::Impl {
    struct Transfer {
        HttpRequestId id = 0;
        CURL* easy = nullptr;
        curl_slist* headerList = nullptr;
        std::string requestBody;
        std::string requestUrl;
        Completion completion;
        HttpResponse response;
        std::string statusLine;
        std::size_t maxBytes = 0;
        std::size_t headerBytes = 0;
        // How much of the request body curl has taken, and whether any reply to the request as last sent has
        // begun (see OnSeek).
        std::size_t bodySent = 0;
        bool replyBegun = false;
        bool tooLarge = false;
        char errorBuffer[CURL_ERROR_SIZE] = {};

        ~Transfer() {
            if (easy != nullptr) {
                curl_easy_cleanup(easy);
            }
            if (headerList != nullptr) {
                curl_slist_free_all(headerList);
            }
        }
    };

    struct Done {
        HttpRequestId id;
        CURLcode code;
    };

    CURLM* multi = nullptr;
    HttpRequestId nextId = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    // Requests refused before reaching the network; their completions run on the next Poll.
    std::vector<HttpRequestId> refused;
    // Transfers that ended, in the order curl reported them; their completions run on the next Poll.
    std::vector<Done> finished;
    // Transfers curl still carries (from the last Perform).
    int running = 0;
    // Cleared when the transport dies, so a Poll whose completion destroyed it stops touching it.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t length = size * count;
        if (t->response.body.size() + length > t->maxBytes) {
            t->tooLarge = true;
            return 0;  // anything but `length` makes curl abort the transfer
        }
        t->response.body.append(data, length);
        return length;
    }

    static size_t OnRequestBody(char* buffer, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t length = std::min(size * count, t->requestBody.size() - t->bodySent);
        std::memcpy(buffer, t->requestBody.data() + t->bodySent, length);
        t->bodySent += length;
        return length;
    }

    // curl rewinds the body to send a request again. After a redirect or any other reply that is fine. But
    // curl also resends, on a new connection and without telling anyone, a request whose reused connection
    // closed before a byte of reply came back. The server may have acted on it (a spin played, gold spent)
    // and died before answering; sending it again would act twice. So a body already handed out with no
    // reply begun is not rewound: the transfer fails, and the caller's error handling refreshes from the
    // server instead.
    static int OnSeek(void* user, curl_off_t offset, int origin) {
        auto* t = static_cast<Transfer*>(user);
        if (origin != SEEK_SET || offset < 0 || static_cast<std::uint64_t>(offset) > t->requestBody.size()) {
            return CURL_SEEKFUNC_FAIL;
        }
        if (t->bodySent > 0 && !t->replyBegun) {
            return CURL_SEEKFUNC_CANTSEEK;
        }
        t->bodySent = static_cast<std::size_t>(offset);
        t->replyBegun = false;
        return CURL_SEEKFUNC_OK;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t length = size * count;
        t->replyBegun = true;
        t->headerBytes += length;
        if (t->headerBytes > kMaxHeaderBytes) {
            t->tooLarge = true;
            return 0;
        }
        std::string_view line(data, length);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (line.substr(0, 5) == "HTTP/") {
            // A new status line: an interim (1xx) or redirect reply came before; keep only the last one's.
            t->statusLine = Trim(line);
            t->response.headers.clear();
        } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            if (!t->response.headers.empty()) {
                auto& value = t->response.headers.back().value;
                if (!value.empty()) {
                    value.push_back(' ');
                }
                value += Trim(line);
            }
        } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
            t->response.headers.push_back(
                HttpHeader{std::string(line.substr(0, colon)), Trim(line.substr(colon + 1))});
        }
        return length;
    }

    void Drop(Transfer& t) {
        if (t.easy != nullptr) {
            curl_multi_remove_handle(multi, t.easy);
        }
    }

    // Moves every transfer on as far as it can go without blocking and notes the ones that ended. Runs no
    // completion, so it is safe anywhere on the main thread outside curl's own callbacks.
    void Perform() {
        curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            Transfer* t = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (t != nullptr) {
                finished.push_back(Done{t->id, msg->data.result});
            }
        }
    }

    static HttpResponse Finish(Transfer& t, CURLcode code) {
        const char* effective = nullptr;
        if (t.easy != nullptr) {
            curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective);
        }
        const std::string url = effective != nullptr ? effective : t.requestUrl;

        auto failed = [&](HttpFailure failure, std::string error) {
            HttpResponse r = HttpResponse::Failure(failure, std::move(error));
            r.url = url;
            return r;
        };
        // curl's detailed message names host and port at most; never the path or query of the address.
        auto describe = [&] {
            return t.errorBuffer[0] != '\0' ? std::string(t.errorBuffer)
                                            : std::string(curl_easy_strerror(code));
        };

        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            return failed(HttpFailure::TooLarge,
                          "the reply is larger than the limit of " + std::to_string(t.maxBytes) + " bytes");
        }
        if (code == CURLE_OPERATION_TIMEDOUT) {
            return failed(HttpFailure::Timeout, describe());
        }
        if (code == CURLE_SEND_FAIL_REWIND) {
            // OnSeek refused to send the body again: the connection died after the request went out.
            return failed(HttpFailure::Network,
                          "the connection closed before the server answered; the request was not sent again");
        }
        if (code != CURLE_OK) {
            return failed(IsNetworkFailure(code) ? HttpFailure::Network : HttpFailure::Failed, describe());
        }
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        if (status <= 0) {
            return failed(HttpFailure::Network, "no HTTP status was received");
        }
        HttpResponse r = std::move(t.response);
        r.failure = HttpFailure::None;
        r.status = status;
        r.url = url;
        if (status >= 400) {
            r.error = t.statusLine.empty() ? "HTTP " + std::to_string(status) : t.statusLine;
        }
        return r;
    }

    // Sets up the easy handle; false (with the reason in `error`) when curl refuses an option.
    bool Configure(Transfer& t, const HttpRequest& request, const CurlHttpTransportOptions& options,
                   std::string& error) {
        CURL* e = t.easy;
        bool ok = true;
        auto set = [&ok](CURLcode code) { ok = ok && code == CURLE_OK; };
        set(curl_easy_setopt(e, CURLOPT_URL, t.requestUrl.c_str()));
        // Never anything but HTTP(S), on the first hop and after redirects.
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
        set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, options.maxRedirects));
        // Certificates and host names are always checked; there is deliberately no option to turn this off.
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
        set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));
        set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnBody));
        set(curl_easy_setopt(e, CURLOPT_WRITEDATA, &t));
        set(curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader));
        set(curl_easy_setopt(e, CURLOPT_HEADERDATA, &t));
        const auto maxFile = std::min<std::size_t>(t.maxBytes, std::numeric_limits<curl_off_t>::max());
        set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxFile)));
        if (request.timeoutSeconds > 0) {
            const double ms = std::ceil(request.timeoutSeconds * 1000.0);
            const long limit = ms >= static_cast<double>(std::numeric_limits<long>::max())
                                   ? std::numeric_limits<long>::max()
                                   : static_cast<long>(ms);
            set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limit));
        }
        if (!options.userAgent.empty() && !HasHeader(request, "User-Agent")) {
            set(curl_easy_setopt(e, CURLOPT_USERAGENT, options.userAgent.c_str()));
        }

        const bool sendsBody = request.method == HttpMethod::Post || request.method == HttpMethod::Put ||
                               (request.method == HttpMethod::Delete && !t.requestBody.empty());
        switch (request.method) {
            case HttpMethod::Get:
                set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
                break;
            case HttpMethod::Post:
                break;
            case HttpMethod::Put:
            case HttpMethod::Delete:
                set(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, HttpMethodName(request.method)));
                break;
        }
        if (sendsBody) {
            // Read through a callback, not handed over whole, so that curl must ask before it sends the body
            // a second time (OnSeek).
            set(curl_easy_setopt(e, CURLOPT_POST, 1L));
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(t.requestBody.size())));
            set(curl_easy_setopt(e, CURLOPT_READFUNCTION, &Impl::OnRequestBody));
            set(curl_easy_setopt(e, CURLOPT_READDATA, &t));
            set(curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, &Impl::OnSeek));
            set(curl_easy_setopt(e, CURLOPT_SEEKDATA, &t));
        }

        auto append = [&](const std::string& line) {
            curl_slist* next = curl_slist_append(t.headerList, line.c_str());
            if (next == nullptr) {
                ok = false;
                return;
            }
            t.headerList = next;
        };
        for (const auto& header : request.headers) {
            // "Name;" is curl's way to send a header with an empty value ("Name:" would remove it).
            append(header.value.empty() ? header.name + ";" : header.name + ": " + header.value);
        }
        if (sendsBody && !HasHeader(request, "Content-Type")) {
            append("Content-Type:");  // no made-up form content type
        }
        if (!HasHeader(request, "Expect")) {
            append("Expect:");  // no 100-continue round trip before large bodies
        }
        set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headerList));
        if (!ok) {
            error = "the HTTP transport could not set up the request";
        }
        return ok;
    }
};

CurlHttpTransport::CurlHttpTransport(CurlHttpTransportOptions options)
    : options_(std::move(options)), impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
    if (impl_->multi == nullptr) {
        throw InvalidOperationException("the HTTP transport could not be created");
    }
}

CurlHttpTransport::~CurlHttpTransport() {
    *impl_->alive = false;
    for (auto& [id, transfer] : impl_->transfers) {
        impl_->Drop(*transfer);
    }
    impl_->transfers.clear();
    curl_multi_cleanup(impl_->multi);
}

HttpRequestId CurlHttpTransport::Start(HttpRequest request, Completion completion) {
    auto t = std::make_unique<Impl::Transfer>();
    t->id = impl_->nextId++;
    t->completion = std::move(completion);
    t->requestUrl = request.url;
    t->maxBytes = request.maxResponseBytes > 0 ? request.maxResponseBytes : options_.maxResponseBytes;
    const HttpRequestId id = t->id;

    auto refuse = [&](HttpFailure failure, std::string error) {
        t->response = HttpResponse::Failure(failure, std::move(error));
        t->response.url = request.url;
        if (t->easy != nullptr) {
            curl_easy_cleanup(t->easy);
            t->easy = nullptr;
        }
        impl_->transfers.emplace(id, std::move(t));
        impl_->refused.push_back(id);
        return id;
    };

    if (std::string invalid = ValidateHttpRequest(request); !invalid.empty()) {
        return refuse(HttpFailure::InvalidRequest, std::move(invalid));
    }
    t->requestBody = std::move(request.body);
    t->easy = curl_easy_init();
    if (t->easy == nullptr) {
        return refuse(HttpFailure::Failed, "the HTTP transport could not create a transfer");
    }
    std::string error;
    if (!impl_->Configure(*t, request, options_, error)) {
        return refuse(HttpFailure::Failed, std::move(error));
    }
    if (curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) {
        return refuse(HttpFailure::Failed, "the HTTP transport could not start the transfer");
    }
    impl_->transfers.emplace(id, std::move(t));
    // Off it goes now rather than at the next Poll, a frame later: on a connection kept open the request is
    // written at once; a new connection is begun and carried on by Wait or the next Poll. An outcome already
    // known here (a refused connection) waits for Poll, like every other.
    impl_->Perform();
    return id;
}

bool CurlHttpTransport::Cancel(HttpRequestId id) {
    const auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) {
        return false;
    }
    impl_->Drop(*it->second);
    impl_->transfers.erase(it);
    auto& finished = impl_->finished;
    finished.erase(
        std::remove_if(finished.begin(), finished.end(), [id](const Impl::Done& d) { return d.id == id; }),
        finished.end());
    auto& refused = impl_->refused;
    refused.erase(std::remove(refused.begin(), refused.end(), id), refused.end());
    return true;
}

std::size_t CurlHttpTransport::pendingCount() const {
    return impl_->transfers.size();
}

bool CurlHttpTransport::Wait(int timeoutMs) {
    using Clock = std::chrono::steady_clock;
    Impl& impl = *impl_;
    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
    impl.Perform();
    while (impl.finished.empty() && impl.refused.empty()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (impl.running == 0 || left <= 0) {
            return false;
        }
        // Wakes on socket activity or when curl has work of its own due (a connect or time-out check).
        if (curl_multi_poll(impl.multi, nullptr, 0, static_cast<int>(left), nullptr) != CURLM_OK) {
            return false;
        }
        impl.Perform();
    }
    return true;
}

void CurlHttpTransport::Poll(int waitMs) {
    Impl& impl = *impl_;
    impl.Perform();
    const bool active = impl.running > 0;
    if (waitMs > 0 && impl.finished.empty() && impl.refused.empty() && active) {
        curl_multi_poll(impl.multi, nullptr, 0, waitMs, nullptr);
        impl.Perform();
    }

    // Collect every outcome first, then run completions: a completion may start or cancel requests, or
    // destroy this transport, so nothing of it is touched after a completion without checking it still lives.
    // A transfer that a completion starts and that ends at once is delivered by the next Poll.
    std::vector<HttpRequestId> refused = std::move(impl.refused);
    impl.refused.clear();
    std::vector<Impl::Done> done = std::move(impl.finished);
    impl.finished.clear();
    const std::shared_ptr<bool> alive = impl.alive;
    auto deliver = [&](HttpRequestId id, const CURLcode* code) {
        const auto it = impl.transfers.find(id);
        if (it == impl.transfers.end()) {
            return;  // cancelled by an earlier completion
        }
        std::unique_ptr<Impl::Transfer> t = std::move(it->second);
        impl.transfers.erase(it);
        impl.Drop(*t);
        HttpResponse response = code != nullptr ? Impl::Finish(*t, *code) : std::move(t->response);
        Completion completion = std::move(t->completion);
        t.reset();
        if (!completion) {
            return;
        }
        try {
            completion(std::move(response));
        } catch (...) {
            Console::ReportUnhandled(std::current_exception(), "HTTP completion");
        }
    };
    for (const HttpRequestId id : refused) {
        deliver(id, nullptr);
        if (!*alive) {
            return;
        }
    }
    for (const Impl::Done& d : done) {
        deliver(d.id, &d.code);
        if (!*alive) {
            return;
        }
    }
}

}  // namespace Tovu::Engine
