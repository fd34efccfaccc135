/*
 * Fetches web pages with calls that return only when the answer is there or the time is up. get
 * and post prepare a request and pass it to run, which sends it through the shared network
 * manager, keeps events flowing while it waits, and returns the page text. The result is also
 * signalled: PageReceived for any HTTP answer, Error when none came, and nothing on a time-out.
 * Logins for servers and proxies are both supplied by credentials_.
 */
#include "ui/main/HTTPSocket.h"

#include "platform/Application.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace ambrel::ui {

// The proxy is set at once so that the rule in proxy() holds from the first request. When
// credentials_ is unset or declines, the authenticator stays untouched and Qt does not retry with
// a login.
HTTPSocket::HTTPSocket(QObject* parent) : QObject(parent), network_(new QNetworkAccessManager(this)) {
    network_->setProxy(proxy());
    auto supply = [this](const QString& realm, QAuthenticator* authenticator) {
        QString name;
        QString password;
        bool supplied = false;
        if (credentials_) platform::runHandler([&] { supplied = credentials_(realm, name, password); });
        if (supplied) {
            authenticator->setUser(name);
            authenticator->setPassword(password);
        }
    };
    connect(network_, &QNetworkAccessManager::authenticationRequired, this,
            [supply](QNetworkReply*, QAuthenticator* authenticator) { supply(authenticator->realm(), authenticator); });
    connect(network_, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [supply](const QNetworkProxy&, QAuthenticator* authenticator) {
                supply(authenticator->realm(), authenticator);
            });
}

HTTPSocket::~HTTPSocket() = default;

void HTTPSocket::setHttpProxy(const QString& proxyAddress, int proxyPort) {
    proxyAddress_ = proxyAddress;
    proxyPort_ = proxyPort;
    network_->setProxy(proxy());
}

// The first colon splits the setting, so it has to be host and port without a scheme: "cache:8080"
// gives cache and 8080. A missing or non-numeric port becomes 0, and ":8080" has no address and so
// means a direct connection.
void HTTPSocket::setHttpProxyFromSetting(const QString& setting) {
    const qsizetype colon = setting.indexOf(u':');
    if (setting.trimmed().isEmpty()) {
        setHttpProxy(QString(), 0);
    } else if (colon < 0) {
        setHttpProxy(setting.trimmed(), 0);
    } else {
        setHttpProxy(setting.left(colon).trimmed(), setting.mid(colon + 1).trimmed().toInt());
    }
}

QNetworkProxy HTTPSocket::proxy() const {
    // Without an address the requests go direct, whatever the system's proxy settings say.
    if (proxyAddress_.isEmpty()) return QNetworkProxy(QNetworkProxy::NoProxy);
    return QNetworkProxy(QNetworkProxy::HttpProxy, proxyAddress_, static_cast<quint16>(proxyPort_));
}

// An empty result can be a time-out, a failed connection or an empty page; only the signals tell
// these apart.
QString HTTPSocket::get(const QString& url, int timeoutSeconds) {
    QNetworkRequest request{QUrl(url)};
    return run(request, nullptr, timeoutSeconds);
}

QString HTTPSocket::post(const QString& url, const QList<QPair<QString, QString>>& form, int timeoutSeconds) {
    QUrlQuery query;
    query.setQueryItems(form);
    const QByteArray body = query.toString(QUrl::FullyEncoded).toUtf8();
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // The body's address is what makes run send a POST, so an empty form is still posted.
    return run(request, &body, timeoutSeconds);
}

QString HTTPSocket::run(QNetworkRequest& request, const QByteArray* body, int timeoutSeconds) {
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = body != nullptr ? network_->post(request, *body) : network_->get(request);
    // Waits by taking the events one batch at a time, so that the wait also works while the
    // program is on its way out (a quit makes nested event loops return at once).
    QEventLoop wait;
    // No slot is needed: firing wakes the waiting loop and makes the single-shot timer inactive,
    // which ends the wait. A limit of 0 or less becomes one second.
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(std::max(1, timeoutSeconds) * 1000);
    const QEventLoop::ProcessEventsFlags flags =
        (yield ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) | QEventLoop::WaitForMoreEvents;
    while (!reply->isFinished() && limit.isActive()) wait.processEvents(flags);

    // An HTTP error status still counts as a page: a 404 sets error() too, but its status is not
    // 0, so its text is returned and PageReceived carries 404.
    QString page;
    if (!reply->isFinished()) {
        // The time-out: no page.
        reply->abort();
    } else if (reply->error() != QNetworkReply::NoError &&
               reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
        const int code = static_cast<int>(reply->error());
        emit Error(code);
    } else {
        page = QString::fromUtf8(reply->readAll());
        QString headers;
        for (const auto& [name, value] : reply->rawHeaderPairs()) {
            headers += QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromLatin1(value) + u'\n';
        }
        emit PageReceived(request.url().toString(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                          headers, page);
    }
    // Scheduled before the pending quit is passed on, because that call may leave the function
    // early.
    reply->deleteLater();
    platform::rethrowPendingQuit();
    return page;
}

}  // namespace ambrel::ui
