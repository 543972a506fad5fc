// HTTP GET on Qt Network sockets, delivered on the Qt event loop (the program's runtime).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <map>
#include <memory>
#include <optional>

#include "platform/services.h"

class QTcpSocket;
class QTimer;

namespace host {

// One connection per request, read on the event loop as the bytes arrive, so every limit is
// checked before anything more is read: the header block has a size limit of its own, the
// body is counted against the cap (at once when the announced length is over it), and the
// whole request, redirects included, ends at its time limit whatever the server sends. What is
// held at any time is bounded by the cap and the header limit. Follows redirects itself, and
// only to http and https addresses (at most 5). Nothing is cached and no cookies are kept.
class QtHttpClient : public platform::HttpClient {
  public:
    QtHttpClient();
    ~QtHttpClient() override;
    QtHttpClient(const QtHttpClient&) = delete;
    QtHttpClient& operator=(const QtHttpClient&) = delete;

    Request get(const std::string& url, const platform::HttpLimits& limits, Done done) override;
    void cancel(Request request) override;

    // Requests started and not yet finished or cancelled.
    std::size_t pending() const { return pending_.size(); }

  private:
    enum class Phase { Head, Body, ChunkSize, ChunkData, ChunkEnd, Trailer, Done };
    struct Pending {
        QPointer<QTcpSocket> socket;
        QPointer<QTimer> timer;
        platform::HttpLimits limits;
        Done done;
        QUrl url;
        int redirects = 0;
        Phase phase = Phase::Head;
        QByteArray in;  // received and not yet taken apart
        int status = 0;
        std::optional<std::uint64_t> length;  // the announced body length
        std::uint64_t chunkLeft = 0;
        bool chunked = false;
        QByteArray location;
        QByteArray body;
    };
    void start(Request id, const QUrl& url);
    void onRead(Request id);
    void onClosed(Request id);
    // Takes apart what arrived; false once the request is finished (and gone).
    bool parse(Request id);
    bool parseHead(Request id, Pending& p, const QByteArray& head);
    bool fail(Request id, const std::string& why);
    void succeed(Request id);
    void finish(Request id, platform::HttpResult result);
    void drop(Pending& p);
    static void dropSocket(Pending& p, QObject* context);

    QObject context_;  // what the sockets' signals are delivered to; goes with the client
    std::map<Request, Pending> pending_;
    Request next_ = 0;
};

}  // namespace host
