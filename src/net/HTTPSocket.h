#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

namespace ambrel::net {

// How a request ended, and the page that came.
struct HttpReply {
    enum class Outcome {
        Page,      // an answer came (its body may be empty)
        NoAnswer,  // nothing within the time-out
        Failed,    // no connection; the client has raised Error
        Busy,      // another request still waits: one at a time
    };
    Outcome outcome = Outcome::NoAnswer;
    QString page;
};

// An HTTP client (the internet lookup's): synchronous GET and form POST with a time-out, an HTTP
// proxy, and the credentials asked for when a server wants them. While a request waits, the
// program's other events run when yielding is on (user input only then); a second request made
// meanwhile is refused.
class HTTPSocket : public QObject {
    Q_OBJECT

public:
    explicit HTTPSocket(QObject* parent = nullptr);
    ~HTTPSocket() override;

    // The longest body read: a longer one is cut to it.
    static constexpr qsizetype kLongestBody = 1024 * 1024;

    QString address;
    int port = 80;
    bool yield = false;

    // An empty address means no proxy; port 0 means the port of each request's own address.
    void setHttpProxy(const QString& proxyAddress, int proxyPort);
    // The proxy setting as the program keeps it: an address, ":" and a port (the number at the
    // start of the text after the first colon); empty for none.
    void setHttpProxyFromSetting(const QString& setting);
    QString httpProxyAddress() const { return proxyAddress_; }
    int httpProxyPort() const { return proxyPort_; }
    // What a request to a port-80 address uses.
    QNetworkProxy proxy() const;
    // True while a request waits for its answer.
    bool waiting() const { return waiting_; }

    // The page text, or empty when no page arrived within the time-out or the request failed.
    QString get(const QString& url, int timeoutSeconds);
    // The form fields are sent URL-encoded.
    QString post(const QString& url, const QList<QPair<QString, QString>>& form, int timeoutSeconds);

    // Requests with how they ended; the POST sends an empty form.
    HttpReply getPage(const QString& url, int timeoutSeconds);
    HttpReply postPage(const QString& url, int timeoutSeconds);

    // The owner fills in the credentials when the server of a page asks for them (true: they are
    // supplied). It is asked at most once per request, so that refused credentials end the request
    // rather than being sent again and again; a proxy's challenge is not passed on.
    using Credentials = std::function<bool(const QString& realm, const QUrl& page, QString& name, QString& password)>;
    void onAuthenticationRequired(Credentials credentials) { credentials_ = std::move(credentials); }

signals:
    void Error(int code);
    void PageReceived(const QString& url, int status, const QString& headers, const QString& content);

private:
    HttpReply fetch(const QString& url, const QByteArray* body, int timeoutSeconds,
                    const QByteArray& contentType = QByteArray());
    QNetworkProxy proxyFor(const QUrl& url) const;

    QNetworkAccessManager* network_;
    QString proxyAddress_;
    int proxyPort_ = 0;
    Credentials credentials_;
    bool waiting_ = false;
    bool challengeAnswered_ = false;
};

}  // namespace ambrel::net
