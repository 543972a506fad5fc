/*
 * Runs HTTP/1.1 GET requests, one socket each, as a state machine fed by socket signals. get
 * checks the address, registers a Pending entry and arms one timer for the whole request; start
 * opens a plain or TLS socket and writes the request once connected. onRead and onClosed hand
 * bytes to parse, which walks the head, then a plain body or the chunk phases, while parseHead
 * chooses between a redirect, an error and a body. Every ending goes through finish; cancel
 * removes an entry without calling back.
 */
#include "host/qt_http.h"

#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace host {

namespace {

constexpr int kMaxRedirects = 5;
// The socket holds no more than this unread; the rest waits in the system's buffers.
constexpr qint64 kReadBufferBytes = 64 << 10;
// The status line and header lines together; a redirect's address is among them.
constexpr int kMaxHeadBytes = 64 << 10;
// A chunk-size line (with its extensions).
constexpr int kMaxChunkLine = 1024;

bool httpScheme(const QUrl& u) {
    const QString s = u.scheme().toLower();
    return (s == QLatin1String("http") || s == QLatin1String("https")) && !u.host().isEmpty();
}

// The end of the header block that `in` starts with (the index past its blank line), or -1.
qsizetype headEnd(const QByteArray& in) {
    // Whichever blank line comes first ends the block, CRLF or bare LF: for "A\r\n\r\nB" the
    // result is 5, the index of B.
    const qsizetype crlf = in.indexOf("\r\n\r\n");
    const qsizetype lf = in.indexOf("\n\n");
    if (crlf >= 0 && (lf < 0 || crlf < lf))
        return crlf + 4;
    return lf >= 0 ? lf + 2 : -1;
}

// Takes the line at the start of `in` (without its line end); nullopt while it is incomplete.
std::optional<QByteArray> takeLine(QByteArray& in) {
    const qsizetype nl = in.indexOf('\n');
    if (nl < 0)
        return std::nullopt;
    QByteArray line = in.left(nl);
    in.remove(0, nl + 1);
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

bool parseDecimal(const QByteArray& text, std::uint64_t& out) {
    const QByteArray t = text.trimmed();
    // At most 19 digits keeps v below 10^19, under 2^64, so it cannot overflow; signs and inner
    // spaces are refused.
    if (t.isEmpty() || t.size() > 19)
        return false;
    std::uint64_t v = 0;
    for (char ch : t) {
        if (ch < '0' || ch > '9')
            return false;
        v = v * 10 + static_cast<std::uint64_t>(ch - '0');
    }
    out = v;
    return true;
}

bool parseHex(const QByteArray& text, std::uint64_t& out) {
    const QByteArray t = text.trimmed();
    if (t.isEmpty() || t.size() > 15)
        return false;
    std::uint64_t v = 0;
    for (char ch : t) {
        int d;
        if (ch >= '0' && ch <= '9')
            d = ch - '0';
        else if (ch >= 'a' && ch <= 'f')
            d = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F')
            d = ch - 'A' + 10;
        else
            return false;
        v = v * 16 + static_cast<std::uint64_t>(d);
    }
    out = v;
    return true;
}

}  // namespace

QtHttpClient::QtHttpClient() = default;

QtHttpClient::~QtHttpClient() {
    // Requests still pending end here without their callbacks being called.
    for (auto& [id, p] : pending_) drop(p);
    pending_.clear();
}

platform::HttpClient::Request QtHttpClient::get(const std::string& url,
                                                const platform::HttpLimits& limits, Done done) {
    if (!platform::isHttpUrl(url))
        return 0;
    const QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || !httpScheme(u))
        return 0;
    const Request id = ++next_;
    Pending& p = pending_[id];
    p.limits = limits;
    p.done = std::move(done);
    // The whole request, redirects included, whether or not anything arrives meanwhile.
    p.timer = new QTimer(&context_);
    p.timer->setSingleShot(true);
    QObject::connect(p.timer, &QTimer::timeout, &context_,
                     [this, id] { fail(id, "the time limit passed"); });
    // A zero or negative limit becomes 1 ms, so such a request fails almost at once instead of
    // never timing out.
    p.timer->start(std::max(1, limits.timeoutMs));
    start(id, u);
    return id;
}

void QtHttpClient::dropSocket(Pending& p, QObject* context) {
    if (!p.socket)
        return;
    // Disconnecting first keeps abort's own disconnected and error signals from reaching onClosed
    // or fail; the socket may be inside one of its signals, so it is deleted later.
    p.socket->disconnect(context);
    p.socket->abort();
    p.socket->deleteLater();
    p.socket = nullptr;
}

void QtHttpClient::start(Request id, const QUrl& url) {
    Pending& p = pending_.at(id);
    dropSocket(p, &context_);
    // A redirect reuses the entry: the callback, limits, redirect count and timer carry over, so
    // the time limit keeps running, while buffers, status, headers and phase start fresh.
    Done keep = std::move(p.done);
    const platform::HttpLimits limits = p.limits;
    const int redirects = p.redirects;
    QPointer<QTimer> timer = p.timer;
    p = Pending{};
    p.done = std::move(keep);
    p.limits = limits;
    p.redirects = redirects;
    p.timer = timer;
    p.url = url;

    const bool tls = url.scheme().toLower() == QLatin1String("https");
    QTcpSocket* socket = tls ? new QSslSocket : new QTcpSocket;
    socket->setReadBufferSize(kReadBufferBytes);
    p.socket = socket;
    QObject::connect(socket, &QAbstractSocket::readyRead, &context_, [this, id] { onRead(id); });
    QObject::connect(socket, &QAbstractSocket::disconnected, &context_,
                     [this, id] { onClosed(id); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, &context_,
                     [this, id](QAbstractSocket::SocketError e) {
                         // A server closing the connection is how a body without a length ends, so
                         // this takes the closed-connection path instead of failing.
                         if (e == QAbstractSocket::RemoteHostClosedError) {
                             onClosed(id);
                             return;
                         }
                         auto it = pending_.find(id);
                         if (it != pending_.end() && it->second.socket)
                             fail(id, it->second.socket->errorString().toStdString());
                     });

    QByteArray target =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty())
        target = "/";
    // Host carries host and port without user info; identity encoding keeps the body as sent, and
    // Connection: close lets the close mark the end of a body without a length.
    const QByteArray request =
        "GET " + target + " HTTP/1.1\r\nHost: " +
        url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1() +
        "\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n";
    const auto send = [this, id, request] {
        auto it = pending_.find(id);
        if (it != pending_.end() && it->second.socket)
            it->second.socket->write(request);
    };
    const quint16 port = static_cast<quint16>(url.port(tls ? 443 : 80));
    if (tls) {
        auto* ssl = static_cast<QSslSocket*>(socket);
        // Over TLS the request waits for the handshake to finish, not just for the connection.
        QObject::connect(ssl, &QSslSocket::encrypted, &context_, send);
        ssl->connectToHostEncrypted(url.host(), port);
    } else {
        QObject::connect(socket, &QAbstractSocket::connected, &context_, send);
        socket->connectToHost(url.host(), port);
    }
}

void QtHttpClient::onRead(Request id) {
    auto it = pending_.find(id);
    if (it == pending_.end() || !it->second.socket)
        return;
    Pending& p = it->second;
    // The socket holds at most its read buffer, so this takes a bounded piece at a time.
    while (p.socket && p.socket->bytesAvailable() > 0) {
        p.in += p.socket->read(kReadBufferBytes);
        // False means the request ended or moved to a new socket by redirect, so p must not be
        // touched again.
        if (!parse(id))
            return;
    }
}

void QtHttpClient::onClosed(Request id) {
    auto it = pending_.find(id);
    if (it == pending_.end() || !it->second.socket)
        return;
    Pending& p = it->second;
    // Bytes still buffered are taken apart before the close is judged, so a body that ends with
    // the close is complete.
    if (p.socket->bytesAvailable() > 0) {
        p.in += p.socket->readAll();
        if (!parse(id))
            return;
    }
    // Without a length or chunks the body ends with the connection.
    if (p.phase == Phase::Body && !p.length) {
        succeed(id);
        return;
    }
    // Any other phase, or a body short of its announced length, means the response was cut off.
    fail(id, "the connection closed before the whole response arrived");
}

bool QtHttpClient::parse(Request id) {
    Pending& p = pending_.at(id);
    // Each phase either needs more bytes (true) or ends the request (false); a phase change breaks
    // out of the switch, so the loop goes on with the bytes left.
    for (;;) {
        switch (p.phase) {
            case Phase::Head: {
                const qsizetype end = headEnd(p.in);
                if (end < 0) {
                    // Before the blank line arrives, more than 64 KiB buffered fails at once
                    // rather than waiting for more.
                    if (p.in.size() > kMaxHeadBytes)
                        return fail(id, "the response headers are longer than allowed");
                    return true;
                }
                if (end > kMaxHeadBytes)
                    return fail(id, "the response headers are longer than allowed");
                const QByteArray head = p.in.left(end);
                p.in.remove(0, end);
                if (!parseHead(id, p, head))
                    return false;
                break;
            }
            case Phase::Body: {
                std::uint64_t take = static_cast<std::uint64_t>(p.in.size());
                if (p.length)
                    take = std::min(take, *p.length - static_cast<std::uint64_t>(p.body.size()));
                p.body += p.in.left(static_cast<qsizetype>(take));
                p.in.clear();  // whatever follows the announced length is not the answer
                // Without an announced length this cap is the only bound on the body.
                if (static_cast<std::size_t>(p.body.size()) > p.limits.maxBytes)
                    return fail(id, "the response is larger than allowed");
                if (p.length && static_cast<std::uint64_t>(p.body.size()) == *p.length) {
                    succeed(id);
                    return false;
                }
                return true;
            }
            case Phase::ChunkSize: {
                const auto line = takeLine(p.in);
                if (!line) {
                    if (p.in.size() > kMaxChunkLine)
                        return fail(id, "a chunk size line is longer than allowed");
                    return true;
                }
                if (line->size() > kMaxChunkLine)
                    return fail(id, "a chunk size line is longer than allowed");
                const qsizetype semi = line->indexOf(';');
                std::uint64_t size = 0;
                if (!parseHex(semi < 0 ? *line : line->left(semi), size))
                    return fail(id, "a chunk size is not a number");
                // A chunk may use only what is left under the cap: with maxBytes 100 and 90 bytes
                // held, a chunk of 0x10 = 16 fails.
                if (size > p.limits.maxBytes -
                               std::min<std::size_t>(p.limits.maxBytes,
                                                     static_cast<std::size_t>(p.body.size())))
                    return fail(id, "the response is larger than allowed");
                p.chunkLeft = size;
                p.phase = size == 0 ? Phase::Trailer : Phase::ChunkData;
                break;
            }
            case Phase::ChunkData: {
                const auto take =
                    std::min<std::uint64_t>(p.chunkLeft, static_cast<std::uint64_t>(p.in.size()));
                p.body += p.in.left(static_cast<qsizetype>(take));
                p.in.remove(0, static_cast<qsizetype>(take));
                p.chunkLeft -= take;
                if (p.chunkLeft > 0)
                    return true;
                p.phase = Phase::ChunkEnd;
                break;
            }
            case Phase::ChunkEnd: {
                const auto line = takeLine(p.in);
                if (!line)
                    return p.in.size() <= 2 ? true : fail(id, "a chunk does not end its line");
                if (!line->isEmpty())
                    return fail(id, "a chunk does not end its line");
                p.phase = Phase::ChunkSize;
                break;
            }
            case Phase::Trailer: {
                // Trailer lines count against the header limit; a blank line ends the body.
                const auto line = takeLine(p.in);
                // chunkLeft, zero on entry, carries the trailer bytes taken so far; line ends are
                // not counted, a partial line counts by what is buffered, and trailer contents are
                // ignored.
                const std::uint64_t seen =
                    p.chunkLeft + static_cast<std::uint64_t>(line ? line->size() : p.in.size());
                if (seen > kMaxHeadBytes)
                    return fail(id, "the response headers are longer than allowed");
                if (!line)
                    return true;
                if (line->isEmpty()) {
                    succeed(id);
                    return false;
                }
                p.chunkLeft = seen;  // the trailer bytes so far
                break;
            }
            case Phase::Done:
                return false;
        }
    }
}

bool QtHttpClient::parseHead(Request id, Pending& p, const QByteArray& head) {
    QByteArray rest = head;
    const auto statusLine = takeLine(rest);
    // "HTTP/1.x NNN reason"
    if (!statusLine || !statusLine->startsWith("HTTP/") || statusLine->size() < 12 ||
        (*statusLine)[8] != ' ')
        return fail(id, "the response is not HTTP");
    // The three digits after the space: "HTTP/1.1 404 Not Found" gives 404; values outside
    // 100..599 are refused.
    std::uint64_t status = 0;
    if (!parseDecimal(statusLine->mid(9, 3), status) || status < 100 || status > 599)
        return fail(id, "the response is not HTTP");
    p.status = static_cast<int>(status);
    // These are reset because an interim answer may have set them before this head.
    p.length.reset();
    p.chunked = false;
    p.location.clear();
    while (auto line = takeLine(rest)) {
        if (line->isEmpty())
            break;
        const qsizetype colon = line->indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line->left(colon).trimmed().toLower();
        const QByteArray value = line->mid(colon + 1).trimmed();
        if (name == "content-length") {
            std::uint64_t n = 0;
            // A repeated Content-Length is accepted only with the same value.
            if (!parseDecimal(value, n) || (p.length && *p.length != n))
                return fail(id, "the response's length is not a number");
            p.length = n;
        } else if (name == "transfer-encoding") {
            // The last Transfer-Encoding line decides, and any value mentioning chunked counts.
            p.chunked = value.toLower().contains("chunked");
        } else if (name == "location") {
            p.location = value;
        }
    }
    // An interim answer (100 Continue and the like): the real one follows.
    if (p.status < 200)
        return true;
    // A relative Location resolves against the current address; a 3xx without Location falls
    // through and fails with its status.
    if (p.status >= 300 && p.status < 400 && !p.location.isEmpty()) {
        const QUrl target = p.url.resolved(QUrl::fromEncoded(p.location, QUrl::StrictMode));
        if (!target.isValid() || !httpScheme(target))
            return fail(id, "a redirect to an address other than http or https");
        // The count is raised before the check, so the sixth redirect fails.
        if (++p.redirects > kMaxRedirects)
            return fail(id, "too many redirects");
        start(id, target);
        // False keeps the caller from reading the old connection's bytes; the entry stays on for
        // the new socket.
        return false;
    }
    if (p.status < 200 || p.status > 299)
        return fail(id, "HTTP status " + std::to_string(p.status));
    // Chunked wins over any Content-Length, which is then ignored.
    if (p.chunked) {
        p.phase = Phase::ChunkSize;
        return true;
    }
    // An announced length over the cap fails before any of the body is read.
    if (p.length && *p.length > p.limits.maxBytes)
        return fail(id, "the response is larger than allowed");
    p.phase = Phase::Body;
    if (p.length && *p.length == 0) {
        succeed(id);
        return false;
    }
    return true;
}

// Always false, so parse steps can return fail(...) directly; the status is what the head gave, 0
// before one, and the body is empty.
bool QtHttpClient::fail(Request id, const std::string& why) {
    auto it = pending_.find(id);
    if (it == pending_.end())
        return false;
    finish(id, {false, it->second.status, {}, why});
    return false;
}

void QtHttpClient::succeed(Request id) {
    Pending& p = pending_.at(id);
    p.phase = Phase::Done;
    platform::HttpResult ok{true, p.status, {}, {}};
    ok.body.assign(p.body.begin(), p.body.end());
    finish(id, std::move(ok));
}

void QtHttpClient::drop(Pending& p) {
    // The timeout may be what is failing this request, so the timer is deleted later rather than
    // now.
    if (p.timer) {
        p.timer->stop();
        p.timer->deleteLater();
    }
    p.timer = nullptr;
    dropSocket(p, &context_);
}

void QtHttpClient::finish(Request id, platform::HttpResult result) {
    auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    // The callback is moved out so the entry can be erased before it runs.
    Done done = std::move(it->second.done);
    drop(it->second);
    pending_.erase(it);
    if (done)
        done(result);  // last: it may start or cancel requests
}

void QtHttpClient::cancel(Request request) {
    auto it = pending_.find(request);
    if (it == pending_.end())
        return;
    drop(it->second);
    pending_.erase(it);
}

}  // namespace host
