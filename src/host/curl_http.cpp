#include "host/curl_http.h"

#include <curl/curl.h>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <limits>
#include <map>
#include <utility>
#include <vector>

// The oldest libcurl whose options this code sets (CURLOPT_QUICK_EXIT came with 7.87.0).
#if LIBCURL_VERSION_NUM < 0x075700
#error "libcurl 7.87.0 or later is needed"
#endif

namespace host {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMaxRedirects = 5;
// Interim answers before the real one: a server sends at most one "100 Continue" or a few
// early hints; past this count the request fails instead of reading them on.
constexpr int kMaxInterimAnswers = 5;
// The header blocks of one response, its interim answers' included; a redirect's address is
// among them.
constexpr std::size_t kMaxHeadBytes = 64 << 10;
// What libcurl takes from the socket at a time. libcurl reads at most a hundred of these in one
// call, then comes back from the loop's next turn: 1.6 MB a call at most, which a sender that
// never pauses makes a few tens of milliseconds (four times more with 64 KB).
constexpr long kReadBufferBytes = 16 << 10;
// libcurl reads most of an answer a buffer at a time, at most a hundred buffers in one call, and
// asks the progress callback a few times a call. A proxy's answer to CONNECT (its header lines,
// the body of a refusal) it reads one byte at a time until the socket is dry, asking after every
// byte: a peer that never pauses would hold the loop for as long as it sends. A run of asks for
// one transfer, in one call, each within kAskGap of this thread's CPU time of the one before,
// is such a loop once it passes kLoopAsks; it ends the transfer once it has spent
// CurlHttpClient::kByteLoopBudget. CPU time is counted, not the clock's: a machine that sets the
// client aside does not spend the budget, and what a call spends on anything else (a TLS
// set-up, a big or compressed answer) never ends a transfer. A proxy's own answer is a few
// hundred bytes; one so long that reading it spends the budget (some 15 KB sent without a
// pause, on a sanitized build) is taken for endless.
constexpr int kLoopAsks = 1000;
constexpr auto kAskGap = std::chrono::milliseconds(5);

// This thread's CPU time.
std::chrono::nanoseconds threadCpu() {
    timespec ts{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

const char* const kTimeLimitPassed = "the time limit passed";
const char* const kNoPause = "the answer went on without a pause for too long";

bool httpScheme(const QUrl& u) {
    const QString s = u.scheme().toLower();
    return (s == QLatin1String("http") || s == QLatin1String("https")) && !u.host().isEmpty();
}

bool isHttps(const QUrl& u) {
    return u.scheme().toLower() == QLatin1String("https");
}

// Sets options on one libcurl handle in turn; after the first one libcurl refuses, sets no
// more and keeps why.
template <class Handle, class Option, class Code, Code (*setopt)(Handle*, Option, ...),
          const char* (*strerror)(Code)>
class Options {
  public:
    explicit Options(Handle* handle) : handle_(handle) {}
    template <class Value>
    Options& set(Option option, const char* name, Value value) {
        if (code_ == Code{}) {
            code_ = setopt(handle_, option, value);
            name_ = name;
        }
        return *this;
    }
    bool ok() const { return code_ == Code{}; }
    std::string why() const {
        return std::string("libcurl refused ") + name_ + ": " + strerror(code_);
    }

  private:
    Handle* handle_;
    Code code_{};
    const char* name_ = "";
};

using EasyOptions = Options<CURL, CURLoption, CURLcode, curl_easy_setopt, curl_easy_strerror>;
using MultiOptions = Options<CURLM, CURLMoption, CURLMcode, curl_multi_setopt, curl_multi_strerror>;

// The option with its own name, for the reason a refusal gives.
#define RAVOLT_CURL_OPTION(name) name, #name

// libcurl's process-wide set-up, once; why it failed, empty when it did not.
const std::string& globalSetUp() {
    static const std::string why = [] {
        const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
        return code == CURLE_OK
                   ? std::string()
                   : std::string("libcurl could not be set up: ") + curl_easy_strerror(code);
    }();
    return why;
}

}  // namespace

struct CurlHttpClient::Engine {
    struct Transfer {
        Request id = 0;
        Engine* engine = nullptr;
        CURL* easy = nullptr;
        platform::HttpLimits limits;
        Clock::time_point deadline;  // of the whole request
        Done done;
        std::string url;  // of the current response
        int redirects = 0;
        bool askedAgain = false;  // on a new connection, after a reused one failed
        std::vector<std::uint8_t> body;
        std::size_t headBytes = 0;
        int interims = 0;
        bool headDone = false;  // the final header block arrived
        std::string stopped;    // why a callback stopped the response; empty otherwise
        // The present run of progress asks: the call it is in, its length, and this thread's
        // CPU time at its start and at its last ask.
        std::uint64_t runCall = 0;
        int runAsks = 0;
        std::chrono::nanoseconds runStart{};
        std::chrono::nanoseconds runLast{};
        QPointer<QTimer> whole;
        QPointer<QTimer> head;
        char errorText[CURL_ERROR_SIZE] = {};
    };
    struct Watch {
        QPointer<QSocketNotifier> read;
        QPointer<QSocketNotifier> write;
    };

    Engine() = default;
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // libcurl's shared state for the transfers; why it could not be made, empty when it was.
    std::string setUp();

    // The request's id; 0 when it does not start, and then `refused` tells why when libcurl
    // refused an option (it stays empty for an address that is not http or https).
    Request get(const std::string& url, const platform::HttpLimits& limits, Done done,
                std::string& refused);
    // Starts the current response of `t`, on a new connection when `fresh`; why libcurl did
    // not take it, empty when it did.
    std::string begin(Transfer& t, bool fresh = false);
    void cancel(Request id);

    // libcurl's wishes: which sockets to watch for what, and when to call it back.
    static int onSocket(CURL*, curl_socket_t s, int what, void* engine, void*);
    static int onTimer(CURLM*, long ms, void* engine);
    static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* transfer);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t n, void* transfer);
    static int onProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t, curl_off_t);
    void watch(curl_socket_t s, int what);
    void setNotifier(QPointer<QSocketNotifier>& n, curl_socket_t s, QSocketNotifier::Type type,
                     bool on, int flag);
    static void dropNotifier(QPointer<QSocketNotifier>& n);

    // Lets libcurl work on `s` (or its timeouts), then hands out what ended.
    void act(curl_socket_t s, int flags);
    void collect();
    void ended(Request id, CURLcode code);
    bool mayAskAgain(const Transfer& t) const;
    void askAgain(Request id);
    void redirect(Request id, const char* location);
    void fail(Request id, const std::string& why);
    void finish(Request id, platform::HttpResult result);
    void drop(Transfer& t);

    QObject context;  // owns the notifiers and timers; goes last
    CURLM* multi = nullptr;
    QTimer curlTimer;
    std::uint64_t calls = 0;  // the calls into libcurl made so far
    std::uint64_t call = 0;   // the present one's number while act() is inside libcurl, else 0
    std::map<Request, std::unique_ptr<Transfer>> transfers;  // the callbacks hold their address
    std::map<curl_socket_t, Watch> watches;
    std::string caFile;
    Request next = 0;
};

std::string CurlHttpClient::Engine::setUp() {
    if (const std::string& why = globalSetUp(); !why.empty())
        return why;
    multi = curl_multi_init();
    if (!multi)
        return "libcurl could not start its transfers";
    MultiOptions options(multi);
    options.set(RAVOLT_CURL_OPTION(CURLMOPT_SOCKETFUNCTION), &Engine::onSocket)
        .set(RAVOLT_CURL_OPTION(CURLMOPT_SOCKETDATA), this)
        .set(RAVOLT_CURL_OPTION(CURLMOPT_TIMERFUNCTION), &Engine::onTimer)
        .set(RAVOLT_CURL_OPTION(CURLMOPT_TIMERDATA), this);
    if (!options.ok())
        return options.why();
    curlTimer.setSingleShot(true);
    QObject::connect(&curlTimer, &QTimer::timeout, &context,
                     [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    return {};
}

CurlHttpClient::Engine::~Engine() {
    for (auto& [id, t] : transfers) drop(*t);
    transfers.clear();
    if (multi)
        curl_multi_cleanup(multi);
    for (auto& [s, w] : watches) {
        dropNotifier(w.read);
        dropNotifier(w.write);
    }
}

platform::HttpClient::Request CurlHttpClient::Engine::get(const std::string& url,
                                                          const platform::HttpLimits& limits,
                                                          Done done, std::string& refused) {
    if (!platform::isHttpUrl(url))
        return 0;
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || !httpScheme(u))
        return 0;
    auto t = std::make_unique<Transfer>();
    t->engine = this;
    t->easy = curl_easy_init();
    if (!t->easy) {
        refused = "libcurl could not make a transfer";
        return 0;
    }
    t->id = ++next;
    t->limits = limits;
    t->deadline = Clock::now() + std::chrono::milliseconds(std::max(1, limits.timeoutMs));
    t->done = std::move(done);
    t->url = u.adjusted(QUrl::RemoveFragment).toEncoded().toStdString();

    const auto announced =
        std::min<std::uintmax_t>(limits.maxBytes, std::numeric_limits<curl_off_t>::max());
    EasyOptions options(t->easy);
    options.set(RAVOLT_CURL_OPTION(CURLOPT_PRIVATE), t.get())
        .set(RAVOLT_CURL_OPTION(CURLOPT_NOSIGNAL), 1L)
        // Giving up on a transfer whose host is still being resolved leaves the resolver's
        // thread to end on its own instead of waiting for it.
        .set(RAVOLT_CURL_OPTION(CURLOPT_QUICK_EXIT), 1L)
        .set(RAVOLT_CURL_OPTION(CURLOPT_PROTOCOLS_STR), "http,https")
        .set(RAVOLT_CURL_OPTION(CURLOPT_FOLLOWLOCATION), 0L)   // followed here, with our checks
        .set(RAVOLT_CURL_OPTION(CURLOPT_ACCEPT_ENCODING), "")  // every coding libcurl can undo
        .set(RAVOLT_CURL_OPTION(CURLOPT_BUFFERSIZE), kReadBufferBytes)
        .set(RAVOLT_CURL_OPTION(CURLOPT_MAXFILESIZE_LARGE), static_cast<curl_off_t>(announced))
        .set(RAVOLT_CURL_OPTION(CURLOPT_WRITEFUNCTION), &Engine::onBody)
        .set(RAVOLT_CURL_OPTION(CURLOPT_WRITEDATA), t.get())
        // A proxy's answer to CONNECT is not handed over: only the server's headers end the
        // headers' deadline.
        .set(RAVOLT_CURL_OPTION(CURLOPT_SUPPRESS_CONNECT_HEADERS), 1L)
        .set(RAVOLT_CURL_OPTION(CURLOPT_HEADERFUNCTION), &Engine::onHeader)
        .set(RAVOLT_CURL_OPTION(CURLOPT_HEADERDATA), t.get())
        .set(RAVOLT_CURL_OPTION(CURLOPT_XFERINFOFUNCTION), &Engine::onProgress)
        .set(RAVOLT_CURL_OPTION(CURLOPT_XFERINFODATA), t.get())
        .set(RAVOLT_CURL_OPTION(CURLOPT_NOPROGRESS), 0L)
        .set(RAVOLT_CURL_OPTION(CURLOPT_ERRORBUFFER), t->errorText);
    if (!caFile.empty())
        options.set(RAVOLT_CURL_OPTION(CURLOPT_CAINFO), caFile.c_str());
    if (!options.ok()) {
        refused = options.why();
        curl_easy_cleanup(t->easy);
        return 0;
    }

    const Request id = t->id;
    // The whole request, redirects included, whether or not anything arrives meanwhile.
    t->whole = new QTimer(&context);
    t->whole->setSingleShot(true);
    QObject::connect(t->whole, &QTimer::timeout, &context,
                     [this, id] { fail(id, kTimeLimitPassed); });
    t->head = new QTimer(&context);
    t->head->setSingleShot(true);
    QObject::connect(t->head, &QTimer::timeout, &context,
                     [this, id] { fail(id, "the response headers did not arrive in time"); });

    Transfer& ref = *t;
    transfers.emplace(id, std::move(t));
    refused = begin(ref);
    if (!refused.empty()) {
        drop(ref);
        transfers.erase(id);
        return 0;
    }
    ref.whole->start(std::max(1, limits.timeoutMs));
    return id;
}

std::string CurlHttpClient::Engine::begin(Transfer& t, bool fresh) {
    t.body.clear();
    t.headBytes = 0;
    t.interims = 0;
    t.headDone = false;
    t.stopped.clear();
    t.errorText[0] = '\0';
    EasyOptions options(t.easy);
    options.set(RAVOLT_CURL_OPTION(CURLOPT_URL), t.url.c_str())
        .set(RAVOLT_CURL_OPTION(CURLOPT_FRESH_CONNECT), fresh ? 1L : 0L);
    if (!options.ok())
        return options.why();
    // libcurl starts it from its timer, on the loop: nothing arrives from inside get().
    if (const CURLMcode code = curl_multi_add_handle(multi, t.easy); code != CURLM_OK)
        return std::string("libcurl did not take the transfer: ") + curl_multi_strerror(code);
    if (t.head)
        t.head->start(std::max(1, t.limits.headTimeoutMs));
    return {};
}

int CurlHttpClient::Engine::onSocket(CURL*, curl_socket_t s, int what, void* engine, void*) {
    static_cast<Engine*>(engine)->watch(s, what);
    return 0;
}

int CurlHttpClient::Engine::onTimer(CURLM*, long ms, void* engine) {
    auto* self = static_cast<Engine*>(engine);
    if (ms < 0)
        self->curlTimer.stop();
    else
        self->curlTimer.start(static_cast<int>(std::min<long>(ms, 24L * 3600 * 1000)));
    return 0;
}

std::size_t CurlHttpClient::Engine::onBody(char* data, std::size_t size, std::size_t n,
                                           void* transfer) {
    auto& t = *static_cast<Transfer*>(transfer);
    const std::size_t bytes = size * n;
    if (bytes > t.limits.maxBytes - std::min(t.limits.maxBytes, t.body.size())) {
        t.stopped = "the response is larger than allowed";
        return 0;  // libcurl ends the response
    }
    t.body.insert(t.body.end(), data, data + bytes);
    return bytes;
}

std::size_t CurlHttpClient::Engine::onHeader(char* data, std::size_t size, std::size_t n,
                                             void* transfer) {
    auto& t = *static_cast<Transfer*>(transfer);
    const std::size_t bytes = size * n;
    t.headBytes += bytes;
    if (t.headBytes > kMaxHeadBytes) {
        t.stopped = "the response headers are longer than allowed";
        return 0;
    }
    // libcurl hands over each header line; the blank one ends a block, an interim answer's
    // or the response's own, and the status libcurl read for it tells which.
    const bool blank = bytes == 0 || data[0] == '\n' || (bytes <= 2 && data[0] == '\r');
    if (!blank)
        return bytes;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200) {
        if (++t.interims > kMaxInterimAnswers) {
            t.stopped = "too many interim answers";
            return 0;
        }
    } else {
        t.headDone = true;
        if (t.head)
            t.head->stop();
    }
    return bytes;
}

// libcurl calls it while it works on the transfer, inside its read loops too: the transfer ends
// there once its time limit has passed or it is read byte by byte past the budget.
int CurlHttpClient::Engine::onProgress(void* transfer, curl_off_t, curl_off_t, curl_off_t,
                                       curl_off_t) {
    auto& t = *static_cast<Transfer*>(transfer);
    if (Clock::now() >= t.deadline) {
        t.stopped = kTimeLimitPassed;
        return 1;  // libcurl ends the transfer
    }
    const std::uint64_t call = t.engine->call;
    if (call == 0)
        return 0;
    const auto cpu = threadCpu();
    if (t.runCall != call || cpu - t.runLast > kAskGap) {
        t.runCall = call;
        t.runAsks = 0;
        t.runStart = cpu;
    }
    t.runLast = cpu;
    if (++t.runAsks <= kLoopAsks || cpu - t.runStart <= kByteLoopBudget)
        return 0;
    t.stopped = kNoPause;
    return 1;
}

void CurlHttpClient::Engine::watch(curl_socket_t s, int what) {
    if (what == CURL_POLL_REMOVE) {
        auto it = watches.find(s);
        if (it != watches.end()) {
            dropNotifier(it->second.read);
            dropNotifier(it->second.write);
            watches.erase(it);
        }
        return;
    }
    Watch& w = watches[s];
    setNotifier(w.read, s, QSocketNotifier::Read, what == CURL_POLL_IN || what == CURL_POLL_INOUT,
                CURL_CSELECT_IN);
    setNotifier(w.write, s, QSocketNotifier::Write,
                what == CURL_POLL_OUT || what == CURL_POLL_INOUT, CURL_CSELECT_OUT);
}

void CurlHttpClient::Engine::setNotifier(QPointer<QSocketNotifier>& n, curl_socket_t s,
                                         QSocketNotifier::Type type, bool on, int flag) {
    if (!on) {
        if (n)
            n->setEnabled(false);
        return;
    }
    if (!n) {
        n = new QSocketNotifier(s, type, &context);
        QObject::connect(n, &QSocketNotifier::activated, &context,
                         [this, s, flag] { act(s, flag); });
    }
    n->setEnabled(true);
}

void CurlHttpClient::Engine::dropNotifier(QPointer<QSocketNotifier>& n) {
    if (!n)
        return;
    // It may be the one whose signal is being delivered: unhooked now, deleted later.
    n->setEnabled(false);
    n->disconnect();
    n->deleteLater();
    n = nullptr;
}

void CurlHttpClient::Engine::act(curl_socket_t s, int flags) {
    int running = 0;
    call = ++calls;
    curl_multi_socket_action(multi, s, flags, &running);
    call = 0;
    collect();
}

void CurlHttpClient::Engine::collect() {
    // What ended is noted first: a request's outcome may start or cancel others.
    std::vector<std::pair<Request, CURLcode>> done;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE)
            continue;
        void* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        if (t)
            done.emplace_back(static_cast<Transfer*>(t)->id, m->data.result);
    }
    for (const auto& [id, code] : done) ended(id, code);
}

void CurlHttpClient::Engine::ended(Request id, CURLcode code) {
    auto it = transfers.find(id);
    if (it == transfers.end())
        return;
    Transfer& t = *it->second;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (!t.stopped.empty())
        return fail(id, t.stopped);
    if (code != CURLE_OK && mayAskAgain(t))
        return askAgain(id);
    if (code == CURLE_FILESIZE_EXCEEDED)
        return fail(id, "the response is larger than allowed");
    // libcurl refuses a header line longer than its own line limit so, before our count of
    // the header bytes sees the line.
    if (code == CURLE_OUT_OF_MEMORY && !t.headDone)
        return fail(id, "the response headers are longer than allowed");
    if (code != CURLE_OK)
        return fail(id, t.errorText[0] ? std::string(t.errorText) : curl_easy_strerror(code));
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        if (location)
            return redirect(id, location);
    }
    if (status < 200 || status > 299)
        return fail(id, "HTTP status " + std::to_string(status));
    platform::HttpResult ok{true, static_cast<int>(status), std::move(t.body), {}};
    finish(id, std::move(ok));
}

// A kept connection may hold what its server sent after its last answer (bytes beyond the
// announced length, a close on its way); libcurl reuses it all the same and takes those bytes
// for the next answer. A request that went out on a reused connection (sent, on no connection
// made for it) and failed before a header line of its answer arrived is asked once more, on a
// new connection: a GET may be asked again.
bool CurlHttpClient::Engine::mayAskAgain(const Transfer& t) const {
    long made = -1;
    long sent = 0;
    return !t.askedAgain && t.headBytes == 0 &&
           curl_easy_getinfo(t.easy, CURLINFO_NUM_CONNECTS, &made) == CURLE_OK && made == 0 &&
           curl_easy_getinfo(t.easy, CURLINFO_REQUEST_SIZE, &sent) == CURLE_OK && sent > 0;
}

void CurlHttpClient::Engine::askAgain(Request id) {
    Transfer& t = *transfers.at(id);
    t.askedAgain = true;
    curl_multi_remove_handle(multi, t.easy);
    if (const std::string why = begin(t, true); !why.empty())
        fail(id, why);
}

void CurlHttpClient::Engine::redirect(Request id, const char* location) {
    Transfer& t = *transfers.at(id);
    const QUrl from(QString::fromStdString(t.url));
    const QUrl to(QString::fromUtf8(location), QUrl::StrictMode);
    if (!platform::isHttpUrl(location) || !to.isValid() || !httpScheme(to))
        return fail(id, "a redirect to an address other than http or https");
    if (isHttps(from) && !isHttps(to))
        return fail(id, "a redirect from https to http");
    if (++t.redirects > kMaxRedirects)
        return fail(id, "too many redirects");
    curl_multi_remove_handle(multi, t.easy);
    t.url = to.adjusted(QUrl::RemoveFragment).toEncoded().toStdString();
    if (const std::string why = begin(t); !why.empty())
        fail(id, "the redirect could not be followed: " + why);
}

void CurlHttpClient::Engine::fail(Request id, const std::string& why) {
    auto it = transfers.find(id);
    if (it == transfers.end())
        return;
    long status = 0;
    curl_easy_getinfo(it->second->easy, CURLINFO_RESPONSE_CODE, &status);
    finish(id, {false, static_cast<int>(status), {}, why});
}

void CurlHttpClient::Engine::drop(Transfer& t) {
    for (QPointer<QTimer>* timer : {&t.whole, &t.head}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
        }
        *timer = nullptr;
    }
    if (t.easy) {
        curl_multi_remove_handle(multi, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
}

void CurlHttpClient::Engine::finish(Request id, platform::HttpResult result) {
    auto it = transfers.find(id);
    if (it == transfers.end())
        return;
    Done done = std::move(it->second->done);
    drop(*it->second);
    transfers.erase(it);
    if (done)
        done(result);  // last: it may start or cancel requests
}

void CurlHttpClient::Engine::cancel(Request id) {
    auto it = transfers.find(id);
    if (it == transfers.end())
        return;
    drop(*it->second);
    transfers.erase(it);
}

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() = default;

platform::HttpClient::Request CurlHttpClient::get(const std::string& url,
                                                  const platform::HttpLimits& limits, Done done) {
    // libcurl (and the TLS library under it) is set up with the first request.
    if (!engine_) {
        auto engine = std::make_unique<Engine>();
        if (const std::string why = engine->setUp(); !why.empty()) {
            tell(why);
            return 0;
        }
        engine_ = std::move(engine);
        engine_->caFile = caFile_;
    }
    std::string refused;
    const Request id = engine_->get(url, limits, std::move(done), refused);
    if (!refused.empty())
        tell(refused);
    return id;
}

void CurlHttpClient::tell(const std::string& why) {
    if (!told_)
        std::fprintf(stderr, "no download: %s\n", why.c_str());
    told_ = true;
}

void CurlHttpClient::cancel(Request request) {
    if (engine_)
        engine_->cancel(request);
}

std::size_t CurlHttpClient::pending() const {
    return engine_ ? engine_->transfers.size() : 0;
}

void CurlHttpClient::setCaFile(std::string path) {
    caFile_ = std::move(path);
    if (engine_)
        engine_->caFile = caFile_;
}

}  // namespace host
