#pragma once

#include "data/BackendTest.h"
#include "net/DescriptorBudget.h"
#include "net/ServedSocket.h"
#include "net/ServerSocket.h"
#include "sharing/BookingResults.h"
#include "sharing/LocalNetwork.h"
#include "sharing/ShareAccess.h"
#include "sharing/WebBookings.h"
#include "sharing/WebLog.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <optional>

namespace ambrel::sharing::test {

// A booking page's answer: status 200 and the page's length.
QByteArray bookingAnswer(const QByteArray& body);
// A file's answer: status 200 without a reason, its content type, its length and the close.
QByteArray fileAnswer(const QByteArray& body, const QByteArray& type = "text/html");
// The error answer with the fixture's error page "missing".
// The web server's home page asked for as a browser asks.
inline const QByteArray kPageRequest = "GET / HTTP/1.1\r\nHost: x\r\n\r\n";
inline const QByteArray kErrorPage =
    "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\nContent-Length: 7\r\n\r\nmissing";

// The web booking server and the IP share on loopback ports of the system's choice, serving a
// fixture web folder and fresh databases of one back end with the settings of a new installation,
// set up as the program sets them up (one descriptor budget, the busy replies). A test that sets
// ownNetwork_ in its constructor runs in a network of its own (LocalNetwork), or is skipped where
// none can be made.
class SharingFixture : public ambrel::testing::BackendTest {
protected:
    void SetUp() override;
    void TearDown() override;

    void addUser(const QString& id);
    void addItem(const QString& id, const QString& status = QStringLiteral("IN"),
                 const QString& stock = QStringLiteral("1"));
    // The rows of a query, each row's values as texts.
    QList<QStringList> rows(const QString& database, const QString& statement, const QVariantList& values = {});
    QString itemColumn(const QString& item, const QString& column);

    // Sends each piece in turn (the server's events running between them) and reads until the server
    // closes; "<still open>" follows what came when it does not close in time. A client `from` an
    // address of this machine other than 127.0.0.1 connects to that address, so that the server
    // sees it as its peer; "<refused>" when it cannot connect.
    QByteArray exchange(quint16 port, const QList<QByteArray>& pieces, const QHostAddress& from = {});
    // The same for a client that the caller has set connecting (from a far machine, say).
    QByteArray exchange(QTcpSocket& client, const QList<QByteArray>& pieces);
    QByteArray web(const QList<QByteArray>& pieces, const QHostAddress& from = {}) {
        return exchange(web_->listeningPort(), pieces, from);
    }
    QByteArray share(const QByteArray& line, const QHostAddress& from = {}) {
        return exchange(share_->listeningPort(), {line}, from);
    }

    bool ownNetwork_ = false;
    std::optional<LocalNetwork> network_;
    // The connections' limits (the silence allowed shortened).
    net::ServedSocket::Limits limits_ = {.idleMilliseconds = 3000};
    std::shared_ptr<WebLog> log_ = std::make_shared<WebLog>();
    std::shared_ptr<BookingResults> results_ = std::make_shared<BookingResults>();
    // Who may use the share; its log lines at most once a minute per address.
    std::unique_ptr<ShareGate> gate_;
    // The web server's booking road: the engine's, or one that fails on purpose.
    FormBooker book_ = bookFromForm;
    std::unique_ptr<net::ServerSocket> web_;
    std::unique_ptr<net::ServerSocket> share_;
};

}  // namespace ambrel::sharing::test
