/*
 * Runs a web server and the IP share inside the test process and talks to them over real TCP
 * sockets. SetUp prepares databases and preferences first, then wires both servers with callbacks
 * that read the fixture's members when they run, and only then listens. A test adds rows directly
 * through the database layer, sends raw bytes with exchange and compares the whole reply, then
 * reads the tables back with rows. TearDown releases everything in an order that the callbacks
 * depend on.
 */
#include "sharing/SharingFixture.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/TestDatabases.h"
#include "net/OpenFiles.h"
#include "sharing/ShareAccess.h"
#include "sharing/ShareConnection.h"
#include "sharing/SqlShare.h"
#include "sharing/WebConnection.h"
#include "sharing/WebFolder.h"
#include "sharing/WebPages.h"
#include "support/WaitFor.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace ambrel::sharing::test {

using ambrel::testing::execute;

// Content-Length counts bytes, not characters, so the body must already be encoded: a pound sign
// in UTF-8 adds 2.
QByteArray bookingAnswer(const QByteArray& body) {
    return "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\n\r\n" + body;
}

// The space after 200 stays although no reason phrase follows; a comparison by bytes depends on
// it.
QByteArray fileAnswer(const QByteArray& body, const QByteArray& type) {
    return "HTTP/1.1 200 \r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void SharingFixture::SetUp() {
    BackendTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so it has to be checked
    // here.
    if (HasFatalFailure()) return;
    if (ownNetwork_) {
        // Before anything listens: a socket lives in the network it was made in.
        network_.emplace();
        if (!network_->unavailable().isEmpty()) GTEST_SKIP() << network_->unavailable().toStdString();
    }
    ambrel::testing::setUpDatabases();
    // The preferences are global and outlive a test, so each one starts from these values.
    init::prefsdictionary.setValue(QStringLiteral("bookingmode"), 0);
    init::prefsdictionary.setValue(QStringLiteral("confirmbooking"), false);
    init::prefsdictionary.setValue(QStringLiteral("dispnumpre"), QString());
    init::prefsdictionary.setValue(QStringLiteral("dispnumbody"), QStringLiteral("1"));
    init::prefsdictionary.setValue(QStringLiteral("loanperiod"), QStringLiteral("2"));
    init::prefsdictionary.setValue(QStringLiteral("loanoptions"), 1);
    init::prefsdictionary.setValue(QStringLiteral("multiitem"), false);

    // Room for the test's own clients beside the servers' ends, as the program makes room at start.
    net::raiseOpenFilesLimit();
    // As the program sets them up.
    const auto descriptors = std::make_shared<net::DescriptorBudget>();
    web_ = std::make_unique<net::ServerSocket>(nullptr, descriptors);
    web_->busyReply = statusAnswer(503);
    web_->onAddSocket([this] {
        // The members are read whenever the callback runs, so what a test changes after SetUp
        // reaches later connections.
        return new WebConnection({.folder = webFolder(),
                                  .time = limits_,
                                  .book = [this](const BookingForm& form) { return book_(form); },
                                  .log = log_,
                                  .results = results_});
    });
    share_ = std::make_unique<net::ServerSocket>(nullptr, descriptors);
    share_->busyReply = QString::fromUtf16(kShareBusyReply).toUtf8();
    share_->onAddSocket([this] { return new ShareConnection({.time = limits_}); });
    gate_ = std::make_unique<ShareGate>();
    // Looks gate_ up at each call, which lets a test put in a gate with its own clock or limits
    // while the share is listening.
    share_->onCheckPeer([this](const QHostAddress& peer) { return gate_->refusal(peer); });
    ASSERT_TRUE(web_->listen().ok());
    ASSERT_TRUE(share_->listen().ok());
}

// The servers go first, since the share's peer check dereferences gate_. After a skipped SetUp the
// pointers are still null and reset does nothing.
void SharingFixture::TearDown() {
    web_.reset();
    share_.reset();
    gate_.reset();
    BackendTest::TearDown();
    network_.reset();
}

void SharingFixture::addUser(const QString& id) {
    execute(init::userbase,
            QStringLiteral("insert into users (userfield0, userfield2, userfield3) values (?, 'Tom', 'Reed')"), {id});
}

void SharingFixture::addItem(const QString& id, const QString& status, const QString& stock) {
    execute(init::itemsbase, QStringLiteral("insert into items (itemfield0, itemfield7, itemfield29) values (?, ?, ?)"),
            {id, status, stock});
}

// A failure to open or select is recorded as a test failure and gives an empty list, so the test
// goes on.
QList<QStringList> SharingFixture::rows(const QString& database, const QString& statement, const QVariantList& values) {
    QList<QStringList> result;
    databaseutils::OpenDatabase db(database);
    EXPECT_TRUE(db) << db.status().reason().toStdString();
    if (!db) return result;
    auto records = databaseutils::datasqlselect(*db, statement, values);
    EXPECT_TRUE(records) << records.reason().toStdString();
    if (records) {
        for (; !records->eof(); records->moveNext()) {
            QStringList row;
            // Fields are numbered from 1 here, unlike the QStringList they fill.
            for (int column = 1; column <= records->fieldCount(); ++column)
                row << records->idxField(column)->stringValue();
            result << row;
        }
        records->close();
    }
    db.close();
    return result;
}

QString SharingFixture::itemColumn(const QString& item, const QString& column) {
    // A placeholder cannot stand for a column name, so that is put into the text and only the item
    // is bound. No matching row gives an empty string.
    return rows(init::itemsbase, QStringLiteral("select %1 from items where itemfield0 = ?").arg(column), {item})
        .value(0)
        .value(0);
}

QByteArray SharingFixture::exchange(quint16 port, const QList<QByteArray>& pieces, const QHostAddress& from) {
    QTcpSocket client;
    if (!from.isNull() && !client.bind(from, 0)) return "<refused>";
    client.connectToHost(from.isNull() ? QHostAddress(QHostAddress::LocalHost) : from, port);
    return exchange(client, pieces);
}

QByteArray SharingFixture::exchange(QTcpSocket& client, const QList<QByteArray>& pieces) {
    if (!ambrel::testing::waitFor([&] { return client.state() == QAbstractSocket::ConnectedState; }))
        return "<refused>";
    QByteArray received;
    for (const QByteArray& piece : pieces) {
        client.write(piece);
        // Long enough for the server to take the piece by itself.
        QElapsedTimer pause;
        pause.start();
        // Without the pause TCP could join two pieces, and a line end split across them would
        // arrive whole.
        ambrel::testing::waitFor([&] { return pause.elapsed() > 50; });
        received += client.readAll();
    }
    // With no pieces this just waits for the server to speak and close.
    const bool closed = ambrel::testing::waitFor([&] {
        received += client.readAll();
        return client.state() == QAbstractSocket::UnconnectedState;
    });
    received += client.readAll();
    // The marker makes a comparison fail when the reply is right but the server never closed.
    return closed ? received : received + "<still open>";
}

}  // namespace ambrel::sharing::test
