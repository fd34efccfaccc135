#include "net/HTTPSocket.h"

#include "platform/Application.h"
#include "platform/Numbers.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace ambrel::net {

HTTPSocket::HTTPSocket(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {
    network_->setProxy(proxy());
    connect(network_, &QNetworkAccessManager::authenticationRequired, this,
            [this](QNetworkReply* reply, QAuthenticator* authenticator) {
                // Once per request: refused credentials are not sent again and again.
                if (challengeAnswered_ || !credentials_) return;
                challengeAnswered_ = true;
                QString name;
                QString password;
                bool supplied = false;
                platform::runHandler(
                    [&] { supplied = credentials_(authenticator->realm(), reply->url(), name, password); });
                if (supplied) {
                    authenticator->setUser(name);
                    authenticator->setPassword(password);
                }
            });
    // A proxy's challenge gets nothing: the lookup's log-on is the lookup service's, not the proxy's.
}

HTTPSocket::~HTTPSocket() = default;

void HTTPSocket::setHttpProxy(const QString& proxyAddress, int proxyPort) {
    proxyAddress_ = proxyAddress;
    proxyPort_ = proxyPort;
    network_->setProxy(proxy());
}

void HTTPSocket::setHttpProxyFromSetting(const QString& setting) {
    if (setting.trimmed().isEmpty()) {
        setHttpProxy(QString(), 0);
        return;
    }
    const QString portText = setting.section(u':', 1, 1).trimmed();
    setHttpProxy(setting.section(u':', 0, 0).trimmed(), static_cast<int>(platform::leadingInteger(portText)));
}

QNetworkProxy HTTPSocket::proxy() const { return proxyFor(QUrl(QStringLiteral("http://localhost/"))); }

QNetworkProxy HTTPSocket::proxyFor(const QUrl& url) const {
    // Without an address the requests go direct, whatever the system's proxy settings say.
    if (proxyAddress_.isEmpty()) return QNetworkProxy(QNetworkProxy::NoProxy);
    // Port 0: the proxy listens on the port of the address asked for.
    const int proxyPort = proxyPort_ > 0 ? proxyPort_ : url.port(80);
    return QNetworkProxy(QNetworkProxy::HttpProxy, proxyAddress_, static_cast<quint16>(proxyPort));
}

QString HTTPSocket::get(const QString& url, int timeoutSeconds) { return fetch(url, nullptr, timeoutSeconds).page; }

QString HTTPSocket::post(const QString& url, const QList<QPair<QString, QString>>& form, int timeoutSeconds) {
    QUrlQuery query;
    query.setQueryItems(form);
    const QByteArray body = query.toString(QUrl::FullyEncoded).toUtf8();
    return fetch(url, &body, timeoutSeconds, QByteArrayLiteral("application/x-www-form-urlencoded")).page;
}

HttpReply HTTPSocket::getPage(const QString& url, int timeoutSeconds) { return fetch(url, nullptr, timeoutSeconds); }

HttpReply HTTPSocket::postPage(const QString& url, int timeoutSeconds) {
    // The form data cleared: the body is empty.
    const QByteArray body;
    return fetch(url, &body, timeoutSeconds, QByteArrayLiteral("application/x-www-form-urlencoded"));
}

HttpReply HTTPSocket::fetch(const QString& url, const QByteArray* body, int timeoutSeconds,
                            const QByteArray& contentType) {
    if (waiting_) return {.outcome = HttpReply::Outcome::Busy};
    waiting_ = true;
    challengeAnswered_ = false;
    QNetworkRequest request{QUrl(url)};
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!contentType.isEmpty()) request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    network_->setProxy(proxyFor(request.url()));
    QNetworkReply* reply = body != nullptr ? network_->post(request, *body) : network_->get(request);
    // Waits by taking the events one batch at a time, so that the wait also works while the
    // program is on its way out (a quit makes nested event loops return at once).
    QEventLoop wait;
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(std::max(1, timeoutSeconds) * 1000);
    const QEventLoop::ProcessEventsFlags flags =
        (yield ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) | QEventLoop::WaitForMoreEvents;
    while (!reply->isFinished() && limit.isActive()) wait.processEvents(flags);

    HttpReply answer;
    if (!reply->isFinished()) {
        // The time-out: no page.
        reply->abort();
    } else if (reply->error() != QNetworkReply::NoError &&
               reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
        answer.outcome = HttpReply::Outcome::Failed;
        waiting_ = false;
        emit Error(static_cast<int>(reply->error()));
    } else {
        answer.outcome = HttpReply::Outcome::Page;
        answer.page = QString::fromUtf8(reply->readAll());
        QString headers;
        for (const auto& [name, value] : reply->rawHeaderPairs()) {
            headers += QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromLatin1(value) + u'\n';
        }
        waiting_ = false;
        emit PageReceived(request.url().toString(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                          headers, answer.page);
    }
    waiting_ = false;
    reply->deleteLater();
    platform::rethrowPendingQuit();
    return answer;
}

}  // namespace ambrel::net
