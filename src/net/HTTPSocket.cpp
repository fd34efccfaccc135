#include "net/HTTPSocket.h"

#include "platform/Application.h"
#include "platform/Numbers.h"
#include "platform/Text.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>

#include <algorithm>

namespace ambrel::net {

namespace {

// A body cut at the cap ends before the character it would have cut through.
QByteArray wholeCharacters(QByteArray bytes) {
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto c = static_cast<unsigned char>(bytes.at(bytes.size() - back));
        if ((c & 0xC0) == 0x80) continue;
        const qsizetype length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length > back) bytes.chop(back);
        break;
    }
    return bytes;
}

}  // namespace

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
    // The body is read as it comes, up to the cap; a longer one is cut there and the rest refused.
    QByteArray received;
    bool cut = false;
    const auto take = [&] {
        received += reply->read(kLongestBody + 1 - received.size());
        if (received.size() > kLongestBody && !cut) {
            cut = true;
            received = wholeCharacters(received.left(kLongestBody));
            reply->abort();
        }
    };
    connect(reply, &QNetworkReply::readyRead, this, take);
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
    } else if (!cut && reply->error() != QNetworkReply::NoError &&
               reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0) {
        answer.outcome = HttpReply::Outcome::Failed;
        waiting_ = false;
        emit Error(static_cast<int>(reply->error()));
    } else {
        answer.outcome = HttpReply::Outcome::Page;
        if (!cut) take();
        // Pages are UTF-8, or from older services a one-byte set, as the program's files are.
        answer.page = platform::textFromFileBytes(received);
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
