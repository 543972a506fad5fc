#include "host/qt_http.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace host {

namespace {

constexpr int kMaxRedirects = 5;

bool httpScheme(const QUrl& u) {
    const QString s = u.scheme().toLower();
    return (s == QLatin1String("http") || s == QLatin1String("https")) && !u.host().isEmpty();
}

}  // namespace

QtHttpClient::QtHttpClient() : manager_(std::make_unique<QNetworkAccessManager>()) {
    manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

QtHttpClient::~QtHttpClient() {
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
    p.timer = new QTimer(&context_);
    p.timer->setSingleShot(true);
    QObject::connect(p.timer, &QTimer::timeout, &context_, [this, id] {
        finish(id, {false, 0, {}, "the time limit passed"});
    });
    p.timer->start(std::max(1, limits.timeoutMs));
    start(id, u);
    return id;
}

void QtHttpClient::start(Request id, const QUrl& url) {
    Pending& p = pending_.at(id);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    QNetworkReply* reply = manager_->get(request);
    p.reply = reply;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &context_, [this, id] {
        auto it = pending_.find(id);
        if (it == pending_.end() || !it->second.reply)
            return;
        QNetworkReply* r = it->second.reply;
        const int status = r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QVariant length = r->header(QNetworkRequest::ContentLengthHeader);
        if ((status < 300 || status > 399) && length.isValid() &&
            length.toULongLong() > it->second.limits.maxBytes)
            finish(id, {false, 0, {}, "the response is larger than allowed"});
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &context_, [this, id] { onRead(id); });
    QObject::connect(reply, &QNetworkReply::finished, &context_, [this, id] { onFinished(id); });
}

void QtHttpClient::onRead(Request id) {
    auto it = pending_.find(id);
    if (it == pending_.end() || !it->second.reply)
        return;
    Pending& p = it->second;
    // A redirect's own body is not the answer.
    const int status = p.reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) {
        p.reply->readAll();
        return;
    }
    p.body += p.reply->readAll();
    if (static_cast<std::size_t>(p.body.size()) > p.limits.maxBytes)
        finish(id, {false, status, {}, "the response is larger than allowed"});
}

void QtHttpClient::onFinished(Request id) {
    auto it = pending_.find(id);
    if (it == pending_.end() || !it->second.reply)
        return;
    Pending& p = it->second;
    QNetworkReply* reply = p.reply;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400 && reply->hasRawHeader("Location")) {
        const QUrl target = reply->url().resolved(
            QUrl::fromEncoded(reply->rawHeader("Location"), QUrl::StrictMode));
        if (!target.isValid() || !httpScheme(target)) {
            finish(id, {false, status, {}, "a redirect to an address other than http or https"});
            return;
        }
        if (++p.redirects > kMaxRedirects) {
            finish(id, {false, status, {}, "too many redirects"});
            return;
        }
        reply->disconnect(&context_);
        reply->deleteLater();
        p.reply = nullptr;
        p.body.clear();
        start(id, target);
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        finish(id, {false, status, {}, reply->errorString().toStdString()});
        return;
    }
    p.body += reply->readAll();
    if (static_cast<std::size_t>(p.body.size()) > p.limits.maxBytes) {
        finish(id, {false, status, {}, "the response is larger than allowed"});
        return;
    }
    if (status < 200 || status > 299) {
        finish(id, {false, status, {}, "HTTP status " + std::to_string(status)});
        return;
    }
    platform::HttpResult ok{true, status, {}, {}};
    ok.body.assign(p.body.begin(), p.body.end());
    finish(id, std::move(ok));
}

void QtHttpClient::drop(Pending& p) {
    if (p.timer) {
        p.timer->stop();
        p.timer->deleteLater();
    }
    if (p.reply) {
        p.reply->disconnect(&context_);
        p.reply->abort();
        p.reply->deleteLater();
    }
    p.reply = nullptr;
    p.timer = nullptr;
}

void QtHttpClient::finish(Request id, platform::HttpResult result) {
    auto it = pending_.find(id);
    if (it == pending_.end())
        return;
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
