#include "host/curl_http.h"

#include <curl/curl.h>

#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "host/curl_library.h"

namespace host {

namespace {

constexpr int kMaxRedirects = 5;
// Interim answers before the real one: a server sends at most one "100 Continue" or a few
// early hints; past this count the request fails instead of reading them on.
constexpr int kMaxInterimAnswers = 5;
// The header blocks of one response, its interim answers' included; a redirect's address is
// among them.
constexpr std::size_t kMaxHeadBytes = 64 << 10;
// What libcurl takes from the socket at a time.
constexpr long kReadBufferBytes = 64 << 10;
// The headers of each response (each redirect's too) arrive within this.
constexpr int kHeadDeadlineMs = 10'000;

bool httpScheme(const QUrl& u) {
    const QString s = u.scheme().toLower();
    return (s == QLatin1String("http") || s == QLatin1String("https")) && !u.host().isEmpty();
}

bool isHttps(const QUrl& u) {
    return u.scheme().toLower() == QLatin1String("https");
}

}  // namespace

struct CurlHttpClient::Engine {
    struct Transfer {
        Request id = 0;
        const CurlLibrary* curl = nullptr;
        CURL* easy = nullptr;
        platform::HttpLimits limits;
        Done done;
        std::string url;  // of the current response
        int redirects = 0;
        std::vector<std::uint8_t> body;
        std::size_t headBytes = 0;
        int interims = 0;
        bool headDone = false;  // the final header block arrived
        std::string stopped;    // why a callback stopped the response; empty otherwise
        QPointer<QTimer> whole;
        QPointer<QTimer> head;
        char errorText[CURL_ERROR_SIZE] = {};
    };
    struct Watch {
        QPointer<QSocketNotifier> read;
        QPointer<QSocketNotifier> write;
    };

    explicit Engine(const CurlLibrary& library);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Request get(const std::string& url, const platform::HttpLimits& limits, Done done);
    // Starts the current response of `t`; false when libcurl does not take it.
    bool begin(Transfer& t);
    void cancel(Request id);

    // libcurl's wishes: which sockets to watch for what, and when to call it back.
    static int onSocket(CURL*, curl_socket_t s, int what, void* engine, void*);
    static int onTimer(CURLM*, long ms, void* engine);
    static std::size_t onBody(char* data, std::size_t size, std::size_t n, void* transfer);
    static std::size_t onHeader(char* data, std::size_t size, std::size_t n, void* transfer);
    void watch(curl_socket_t s, int what);
    void setNotifier(QPointer<QSocketNotifier>& n, curl_socket_t s, QSocketNotifier::Type type,
                     bool on, int flag);
    static void dropNotifier(QPointer<QSocketNotifier>& n);

    // Lets libcurl work on `s` (or its timeouts), then hands out what ended.
    void act(curl_socket_t s, int flags);
    void collect();
    void ended(Request id, CURLcode code);
    void redirect(Request id, const char* location);
    void fail(Request id, const std::string& why);
    void finish(Request id, platform::HttpResult result);
    void drop(Transfer& t);

    QObject context;  // owns the notifiers and timers; goes last
    const CurlLibrary& curl;
    CURLM* multi = nullptr;
    QTimer curlTimer;
    std::map<Request, std::unique_ptr<Transfer>> transfers;  // the callbacks hold their address
    std::map<curl_socket_t, Watch> watches;
    std::string caFile;
    Request next = 0;
};

CurlHttpClient::Engine::Engine(const CurlLibrary& library) : curl(library) {
    multi = curl.multi_init();
    if (!multi)
        return;
    curl.multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, &Engine::onSocket);
    curl.multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    curl.multi_setopt(multi, CURLMOPT_TIMERFUNCTION, &Engine::onTimer);
    curl.multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    curlTimer.setSingleShot(true);
    QObject::connect(&curlTimer, &QTimer::timeout, &context,
                     [this] { act(CURL_SOCKET_TIMEOUT, 0); });
}

CurlHttpClient::Engine::~Engine() {
    for (auto& [id, t] : transfers) drop(*t);
    transfers.clear();
    if (multi)
        curl.multi_cleanup(multi);
    for (auto& [s, w] : watches) {
        dropNotifier(w.read);
        dropNotifier(w.write);
    }
}

platform::HttpClient::Request CurlHttpClient::Engine::get(const std::string& url,
                                                          const platform::HttpLimits& limits,
                                                          Done done) {
    if (!multi || !platform::isHttpUrl(url))
        return 0;
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || !httpScheme(u))
        return 0;
    auto t = std::make_unique<Transfer>();
    t->curl = &curl;
    t->easy = curl.easy_init();
    if (!t->easy)
        return 0;
    t->id = ++next;
    t->limits = limits;
    t->done = std::move(done);
    t->url = u.adjusted(QUrl::RemoveFragment).toEncoded().toStdString();

    CURL* e = t->easy;
    curl.easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);   // followed here, with our checks
    curl.easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // every coding libcurl can undo
    curl.easy_setopt(e, CURLOPT_BUFFERSIZE, kReadBufferBytes);
    const auto announced =
        std::min<std::uintmax_t>(limits.maxBytes, std::numeric_limits<curl_off_t>::max());
    curl.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(announced));
    curl.easy_setopt(e, CURLOPT_WRITEFUNCTION, &Engine::onBody);
    curl.easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl.easy_setopt(e, CURLOPT_HEADERFUNCTION, &Engine::onHeader);
    curl.easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    curl.easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    if (!caFile.empty())
        curl.easy_setopt(e, CURLOPT_CAINFO, caFile.c_str());

    const Request id = t->id;
    // The whole request, redirects included, whether or not anything arrives meanwhile.
    t->whole = new QTimer(&context);
    t->whole->setSingleShot(true);
    QObject::connect(t->whole, &QTimer::timeout, &context,
                     [this, id] { fail(id, "the time limit passed"); });
    t->head = new QTimer(&context);
    t->head->setSingleShot(true);
    QObject::connect(t->head, &QTimer::timeout, &context,
                     [this, id] { fail(id, "the response headers did not arrive in time"); });

    Transfer& ref = *t;
    transfers.emplace(id, std::move(t));
    if (!begin(ref)) {
        drop(ref);
        transfers.erase(id);
        return 0;
    }
    ref.whole->start(std::max(1, limits.timeoutMs));
    return id;
}

bool CurlHttpClient::Engine::begin(Transfer& t) {
    t.body.clear();
    t.headBytes = 0;
    t.interims = 0;
    t.headDone = false;
    t.stopped.clear();
    t.errorText[0] = '\0';
    curl.easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    // libcurl starts it from its timer, on the loop: nothing arrives from inside get().
    if (curl.multi_add_handle(multi, t.easy) != CURLM_OK)
        return false;
    if (t.head)
        t.head->start(kHeadDeadlineMs);
    return true;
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
    t.curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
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
    curl.multi_socket_action(multi, s, flags, &running);
    collect();
}

void CurlHttpClient::Engine::collect() {
    // What ended is noted first: a request's outcome may start or cancel others.
    std::vector<std::pair<Request, CURLcode>> done;
    int left = 0;
    while (CURLMsg* m = curl.multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE)
            continue;
        void* t = nullptr;
        curl.easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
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
    curl.easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    if (!t.stopped.empty())
        return fail(id, t.stopped);
    if (code == CURLE_FILESIZE_EXCEEDED)
        return fail(id, "the response is larger than allowed");
    // libcurl refuses a header line longer than its own line limit so, before our count of
    // the header bytes sees the line.
    if (code == CURLE_OUT_OF_MEMORY && !t.headDone)
        return fail(id, "the response headers are longer than allowed");
    if (code != CURLE_OK)
        return fail(id, t.errorText[0] ? std::string(t.errorText) : curl.easy_strerror(code));
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        curl.easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        if (location)
            return redirect(id, location);
    }
    if (status < 200 || status > 299)
        return fail(id, "HTTP status " + std::to_string(status));
    platform::HttpResult ok{true, static_cast<int>(status), std::move(t.body), {}};
    finish(id, std::move(ok));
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
    curl.multi_remove_handle(multi, t.easy);
    t.url = to.adjusted(QUrl::RemoveFragment).toEncoded().toStdString();
    if (!begin(t))
        fail(id, "the redirect could not be followed");
}

void CurlHttpClient::Engine::fail(Request id, const std::string& why) {
    auto it = transfers.find(id);
    if (it == transfers.end())
        return;
    long status = 0;
    curl.easy_getinfo(it->second->easy, CURLINFO_RESPONSE_CODE, &status);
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
        curl.multi_remove_handle(multi, t.easy);
        curl.easy_cleanup(t.easy);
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

CurlHttpClient::CurlHttpClient(std::string soname) : soname_(std::move(soname)) {}

CurlHttpClient::~CurlHttpClient() = default;

platform::HttpClient::Request CurlHttpClient::get(const std::string& url,
                                                  const platform::HttpLimits& limits, Done done) {
    // libcurl (and the TLS library under it) is loaded and set up with the first request.
    if (!engine_) {
        std::string why;
        const CurlLibrary* library = CurlLibrary::load(soname_, why);
        if (!library) {
            if (!toldNoLibrary_)
                std::fprintf(stderr, "no downloads: %s\n", why.c_str());
            toldNoLibrary_ = true;
            return 0;
        }
        engine_ = std::make_unique<Engine>(*library);
        engine_->caFile = caFile_;
    }
    return engine_->get(url, limits, std::move(done));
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
