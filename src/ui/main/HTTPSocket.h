#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QPair>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkRequest;

namespace ambrel::ui {

// The HTTP client of the internet lookup: synchronous GET and form POST with a time-out, an HTTP
// proxy, and the credentials asked for when a server wants them. While a request waits, the
// program's other events run when yielding is on (user input only then).
class HTTPSocket : public QObject {
    Q_OBJECT

public:
    explicit HTTPSocket(QObject* parent = nullptr);
    ~HTTPSocket() override;

    QString address;
    int port = 80;
    bool yield = false;

    // An empty address means no proxy.
    void setHttpProxy(const QString& proxyAddress, int proxyPort);
    // The proxy setting as the program keeps it: an address, ":" and a port; empty for none.
    void setHttpProxyFromSetting(const QString& setting);
    QString httpProxyAddress() const { return proxyAddress_; }
    int httpProxyPort() const { return proxyPort_; }
    // What the requests use.
    QNetworkProxy proxy() const;

    // The page text, or empty when no page arrived within the time-out or the request failed.
    QString get(const QString& url, int timeoutSeconds);
    // The form fields are sent URL-encoded.
    QString post(const QString& url, const QList<QPair<QString, QString>>& form, int timeoutSeconds);

    // The owner fills in the credentials when a server asks for them (true: they are supplied).
    using Credentials = std::function<bool(const QString& realm, QString& name, QString& password)>;
    void onAuthenticationRequired(Credentials credentials) { credentials_ = std::move(credentials); }

signals:
    void Error(int code);
    void PageReceived(const QString& url, int status, const QString& headers, const QString& content);

private:
    QString run(QNetworkRequest& request, const QByteArray* body, int timeoutSeconds);

    QNetworkAccessManager* network_;
    QString proxyAddress_;
    int proxyPort_ = 0;
    Credentials credentials_;
};

}  // namespace ambrel::ui
