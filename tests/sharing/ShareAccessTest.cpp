// Who the IP share answers, over raw sockets: this machine with the setting blank, another address
// only once the setting names it, and nobody but this machine while the setting cannot be read.
// Other machines are clients of the addresses 192.0.2.x and 2001:db8:1::x of the test's own
// network. A refused peer gets "Invalid Command" before it has sent anything, nothing it sent is
// run, and the log names it once a minute at most, with the count, an IPv6 peer by its /64, and a
// fixed number of peers a minute in all.
#include "sharing/Crowd.h"
#include "sharing/SharingFixture.h"

#include "core/Init.h"
#include "sharing/ShareAccess.h"
#include "support/LogCapture.h"
#include "support/WaitFor.h"

namespace ambrel::sharing::test {
namespace {

using ambrel::testing::Backend;
using ambrel::testing::LogCapture;
using namespace Qt::StringLiterals;

// The machine 192.0.2.<n> of the network 192.0.2.0/24.
QHostAddress client(int n) { return LocalNetwork::machine(n); }
QString machine(int n) { return u"192.0.2.%1"_s.arg(n); }

class ShareAccessTest : public SharingFixture {
protected:
    ShareAccessTest() { ownNetwork_ = true; }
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
    struct Row {
        const char* name;
        QString setting;
        bool answered;
    };
    const Row table[] = {
        {"blank: this machine only", QString(), false},
        {"another address named", u"203.0.113.7, 2001:db8::7"_s, false},
        {"the network named, with a host part", u"192.0.2.77/24"_s, true},
        {"the address named, with others", u"203.0.113.7; "_s + machine(14), true},
        {"IPv6 entries that hold no IPv4 address", u"::/96, ::/100, ::/128, ::1"_s, false},
        {"a setting that cannot be read", u"192.0.2.0/24, 192.168.1.0/33"_s, false},
    };
    int n = 10;
    for (const Row& row : table) {
        SCOPED_TRACE(row.name);
        allow(row.setting);
        const LogCapture log;
        ++n;  // a machine of its own, whose refusal is logged at once
        const QString id = u"N%1"_s.arg(n);
        EXPECT_EQ(insert(id, client(n)), row.answered ? QByteArray("OK") : QByteArray("Invalid Command"));
        EXPECT_EQ(items().contains(id), row.answered);
        if (row.answered) {
            EXPECT_EQ(log.lines(), QStringList());
        } else {
            ASSERT_EQ(log.lines().size(), 1);
            EXPECT_TRUE(log.lines().front().startsWith(u"IP share: refused "_s + machine(n)))
                << log.lines().front().toStdString();
        }
        // This machine is answered whatever the setting says.
        EXPECT_EQ(insert(u"L%1"_s.arg(n)), "OK");
    }
    // The refusal comes before the peer says anything: a stranger that only connects is told and
    // closed at once.
    allow(QString());
    EXPECT_EQ(exchange(share_->listeningPort(), {}, client(30)), "Invalid Command");
}

// A peer that keeps knocking gets one log line per minute, which counts the refusals it stands
// for; each address has lines of its own. The gate goes by the test's clock.
TEST_P(ShareAccessTest, RefusalsAreLoggedOncePerMinuteAndAddressWithTheirCount) {
    qint64 now = 0;
    gate_ = std::make_unique<ShareGate>(ShareGate::Limits{}, [&now] { return now; });
    allow(QString());
    const LogCapture log;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(insert(u"X"_s, client(11)), "Invalid Command");
    now += 30000;
    EXPECT_EQ(insert(u"X"_s, client(12)), "Invalid Command");
    const QString why = u", which is not among the allowed addresses"_s;
    EXPECT_EQ(log.lines(),
              (QStringList{u"IP share: refused "_s + machine(11) + why, u"IP share: refused "_s + machine(12) + why}));
    // The four held back go out once the minute is over, even with no further knock.
    now += 30000;
    ASSERT_TRUE(ambrel::testing::waitFor([&] { return log.lines().size() == 3; }))
        << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(log.lines().back(), u"IP share: refused "_s + machine(11) + u" (4 times since its last line)"_s + why);
    // A knock after a quiet minute is logged at once again.
    now += 60000;
    EXPECT_EQ(insert(u"X"_s, client(12)), "Invalid Command");
    EXPECT_EQ(log.lines().size(), 4);
    EXPECT_EQ(log.lines().back(), u"IP share: refused "_s + machine(12) + why);
    EXPECT_EQ(items(), QStringList());
}

// The log names a fixed number of peers a minute in all (two here); the refusals of every further
// peer are counted together into one line a minute, so that a peer with a network's worth of
// addresses grows neither the log nor the gate's table. An IPv6 host may take any address of its
// /64: all of them are one peer, with one line.
TEST_P(ShareAccessTest, ThePeersOfAMinuteShareABoundedNumberOfLines) {
    qint64 now = 0;
    gate_ = std::make_unique<ShareGate>(ShareGate::Limits{.lines = 2}, [&now] { return now; });
    allow(QString());
    const LogCapture log;
    for (int host = 1; host <= 40; ++host)
        EXPECT_EQ(insert(u"X"_s, LocalNetwork::neighbour(1, host)), "Invalid Command");
    for (const int n : {11, 12, 13, 11}) EXPECT_EQ(insert(u"X"_s, client(n)), "Invalid Command");
    const QString why = u", which is not among the allowed addresses"_s;
    EXPECT_EQ(log.lines(),
              (QStringList{u"IP share: refused 2001:db8:1::/64"_s + why, u"IP share: refused "_s + machine(11) + why}));
    now += 60000;
    ASSERT_TRUE(ambrel::testing::waitFor([&] { return log.lines().size() == 5; }))
        << log.lines().join(u'\n').toStdString();
    // The peers' own lines in any order, then the one for the rest.
    QStringList after = log.lines().mid(2, 2);
    after.sort();
    EXPECT_EQ(after, (QStringList{u"IP share: refused 192.0.2.11"_s + why,
                                  u"IP share: refused 2001:db8:1::/64 (39 times since its last line)"_s + why}));
    EXPECT_EQ(log.lines().back(),
              u"IP share: refused 2 connections of further addresses (the log names 2 addresses "
              u"a minute at most), which are not among the allowed addresses"_s);
    EXPECT_EQ(items(), QStringList());
}

// A refused peer is told without a place of its own: however many knock, the allowed clients that
// fill the share keep their places.
TEST_P(ShareAccessTest, RefusedPeersNeverTakeThePlaceOfAnAllowedClient) {
    share_->maximumSocketsConnected = 3;
    allow(QString());
    const Crowd allowed(share_->listeningPort(),
                        {.clients = 3, .addresses = 1, .request = init::itemsbase.toUtf8() + "|select "});
    ASSERT_TRUE(ambrel::testing::waitFor([&] { return share_->connectedCount() == 3; }));
    const LogCapture log;
    for (int n = 11; n < 41; ++n) EXPECT_EQ(insert(u"X"_s, client(n)), "Invalid Command");
    EXPECT_EQ(allowed.closed(), 0);
    EXPECT_EQ(share_->connectedCount(), 3);
    EXPECT_EQ(items(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Embedded, ShareAccessTest, ::testing::Values(Backend::Embedded),
                         ambrel::testing::backendParamName);

}  // namespace
}  // namespace ambrel::sharing::test
