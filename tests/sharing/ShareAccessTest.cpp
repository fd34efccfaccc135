// Who the IP share answers, over raw sockets: this machine with the setting blank, another address
// only once the setting names it, and nobody but this machine while the setting cannot be read. A
// refused peer gets "Invalid Command", nothing it sent is run, and the log names its address.
#include "sharing/SharingFixture.h"

#include "core/Init.h"
#include "sharing/ShareAccess.h"
#include "support/NetworkAddress.h"

namespace ambrel::sharing::test {
namespace {

using ambrel::testing::Backend;
using namespace Qt::StringLiterals;

// What the program writes to its log output while one is alive.
class LogCapture {
public:
    LogCapture() {
        lines().clear();
        previous_ =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; });
    }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }

private:
    QtMessageHandler previous_;
};

class ShareAccessTest : public SharingFixture {
protected:
    void allow(const QString& setting) {
        init::prefsdictionary.setValue(QString::fromUtf16(kShareAllowedKey), setting);
    }
    // Adds an item through the share; its reply.
    QByteArray insert(const QString& id, const QHostAddress& from = {}) {
        return share((init::itemsbase + u"|insert into items (itemfield0) values ('"_s + id + u"')\r\n"_s).toUtf8(),
                     from);
    }
    QStringList items() {
        QStringList ids;
        for (const QStringList& row : rows(init::itemsbase, u"select itemfield0 from items order by itemfield0"_s))
            ids << row.value(0);
        return ids;
    }
};

TEST_P(ShareAccessTest, ThisMachineIsAnsweredWithTheSettingBlank) {
    allow(QString());
    EXPECT_EQ(insert(u"L1"_s), "OK");
    EXPECT_EQ(insert(u"L2"_s, QHostAddress(u"127.0.0.2"_s)), "OK");
    EXPECT_EQ(insert(u"L3"_s, QHostAddress::LocalHostIPv6), "OK");
    EXPECT_EQ(share((init::itemsbase + u"|select itemfield0 from items order by itemfield0\r\n"_s).toUtf8()),
              "L1|\rL2|\rL3|\r");
}

TEST_P(ShareAccessTest, AnotherAddressIsAnsweredOnlyWhileTheSettingNamesIt) {
    const std::optional<QNetworkAddressEntry> network = ambrel::testing::thisMachineOnANetwork();
    if (!network) GTEST_SKIP() << "this machine has no address on a network";
    const QHostAddress other = network->ip();
    const QString address = other.toString();
    // The machine's own network, written with its host part as an operator may.
    const QString subnet = u"%1/%2"_s.arg(address).arg(network->prefixLength());
    struct Row {
        const char* name;
        QString setting;
        bool answered;
    };
    const Row table[] = {
        {"blank: this machine only", QString(), false},
        {"another address named", u"203.0.113.7, 2001:db8::7"_s, false},
        {"the network named", subnet, true},
        {"the address named, with others", u"203.0.113.7; "_s + address, true},
        {"a setting that cannot be read", subnet + u", 192.168.1.0/33"_s, false},
    };
    int added = 0;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        allow(row.setting);
        LogCapture log;
        const QString id = u"N%1"_s.arg(++added);
        EXPECT_EQ(insert(id, other), row.answered ? QByteArray("OK") : QByteArray("Invalid Command"));
        EXPECT_EQ(items().contains(id), row.answered);
        if (row.answered) {
            EXPECT_EQ(log.lines(), QStringList());
        } else {
            ASSERT_EQ(log.lines().size(), 1);
            EXPECT_TRUE(log.lines().front().startsWith(u"IP share: refused "_s + address))
                << log.lines().front().toStdString();
        }
        // This machine is answered whatever the setting says.
        EXPECT_EQ(insert(u"L%1"_s.arg(added)), "OK");
    }
    // A refused peer holds no connection.
    EXPECT_EQ(share_->connectedCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Embedded, ShareAccessTest, ::testing::Values(Backend::Embedded),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::sharing::test
