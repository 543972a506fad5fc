// HTTP GET on Qt Network, delivered on the Qt event loop (the program's runtime).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <map>
#include <memory>

#include "platform/services.h"

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace host {

// Follows redirects itself, and only to http and https addresses (at most 5); counts the
// bytes as they arrive and gives up past the cap (at once when the announced length is over
// it); gives up when the whole request takes longer than its time limit. Nothing is cached and
// no cookies are kept.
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
    struct Pending {
        QPointer<QNetworkReply> reply;
        QPointer<QTimer> timer;
        platform::HttpLimits limits;
        Done done;
        QByteArray body;
        int redirects = 0;
    };
    void start(Request id, const QUrl& url);
    void onRead(Request id);
    void onFinished(Request id);
    void finish(Request id, platform::HttpResult result);
    void drop(Pending& p);

    QObject context_;  // what the replies' signals are delivered to; goes with the client
    std::unique_ptr<QNetworkAccessManager> manager_;
    std::map<Request, Pending> pending_;
    Request next_ = 0;
};

}  // namespace host
