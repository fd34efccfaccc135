// Desks that book on the same databases at once, each a process of its own as copies of the program
// on several desktops are (booking_desk_child): the same item raced from two desks hundreds of times
// has one holder at a time, transaction numbers and pending rows' numbers are never handed out
// twice, stock counts and kit checks racing bookings lose no change of stock, and two desks
// reserving at once never both find the queue empty, on every back end that has transactions. The
// row that queues the bookings is missing when the desks start, as a database of an earlier
// version or a row deleted leaves it: the first bookings make it at the same moment.
#include "data/booking/BookingTest.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/booking/PendingItems.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using ambrel::testing::Backend;
using ambrel::testing::BookingTest;
using ambrel::testing::execute;

// How many rounds each desk books: the variable's number, or 200.
int rounds() {
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("AMBREL_DESK_ROUNDS", &ok);
    return ok && asked > 0 ? asked : 200;
}

struct Desk {
    QString name;
    QString prefix;  // its dispnumpre
    QString mode;    // what it does, when not what the run says
};

class TwoDesksTest : public BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        if (HasFatalFailure()) return;
        // The tables of the pending rows and the numbers, as a first booking makes them, without the
        // row that queues the bookings.
        ASSERT_TRUE(datastore::PendingItems::prepare());
        ambrel::testing::execute(init::logbase, QStringLiteral("delete from pendingitems"));
    }

    void addDeskUser(const QString& desk) {
        addUser(QStringLiteral("U") + desk, QStringLiteral("Desk"), desk, QStringLiteral("Holder"));
    }

    // The settings that lead a desk to this test's databases.
    QStringList where() const {
        return {QStringLiteral("backend=") + ambrel::testing::backendName(backend()),
                QStringLiteral("datalocation=") + datastore::datalocation,
                QStringLiteral("host=") + datastore::host,
                QStringLiteral("user=") + datastore::dbusername,
                QStringLiteral("password=") + datastore::dbpassword,
                QStringLiteral("items=") + init::itemsbase,
                QStringLiteral("users=") + init::userbase,
                QStringLiteral("log=") + init::logbase,
                QStringLiteral("locations=") + init::locbase};
    }

    // A desk started, ready for the parent's "go".
    std::unique_ptr<QProcess> startDesk(const Desk& desk, const QString& mode, int deskRounds) {
        auto child = std::make_unique<QProcess>();
        // An application folder of its own, where the kit check writes its findings.
        const QString home = path(QStringLiteral("home-") + desk.name);
        QDir().mkpath(home);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("AMBREL_HOME"), home);
        child->setProcessEnvironment(environment);
        child->start(QStringLiteral(AMBREL_DESK_CHILD),
                     QStringList{desk.name, reportFile(desk), desk.mode.isEmpty() ? mode : desk.mode,
                                 QString::number(deskRounds), QStringLiteral("prefix=") + desk.prefix} +
                         where());
        EXPECT_TRUE(child->waitForReadyRead(60000)) << child->readAllStandardError().toStdString();
        child->readAll();
        return child;
    }
    QString reportFile(const Desk& desk) { return path(QStringLiteral("desk-") + desk.name + QStringLiteral(".txt")); }
    QStringList reportOf(const Desk& desk) {
        QFile report(reportFile(desk));
        EXPECT_TRUE(report.open(QIODevice::ReadOnly));
        return QString::fromUtf8(report.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Starts every desk, lets them go at once and waits for them to end; each desk's report.
    QMap<QString, QStringList> run(const QString& mode, const std::vector<Desk>& desks) {
        QMap<QString, QStringList> reports;
        std::vector<std::unique_ptr<QProcess>> children;
        for (const Desk& desk : desks) children.push_back(startDesk(desk, mode, rounds()));
        for (auto& child : children) {
            child->write("go\n");
            EXPECT_TRUE(child->waitForBytesWritten(10000));
        }
        for (std::size_t n = 0; n < children.size(); ++n) {
            QProcess& child = *children[n];
            EXPECT_TRUE(child.waitForFinished(240000));
            EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
            reports.insert(desks[n].name, reportOf(desks[n]));
        }
        return reports;
    }

    // No booking failed, and no pending row's number was given to two bookings; every pending row
    // left the stock at 0 or above.
    void expectSoundPendingRows(const QMap<QString, QStringList>& reports) {
        QMap<QString, QString> sequenceOf;
        QMap<QString, QString> bookingOf;
        for (auto desk = reports.cbegin(); desk != reports.cend(); ++desk) {
            for (const QString& line : desk.value()) {
                EXPECT_FALSE(line.startsWith(u"failed")) << desk.key().toStdString() << ": " << line.toStdString();
                if (!line.startsWith(u"pending ")) continue;
                const QStringList parts = line.split(u' ');
                const QString& token = parts.value(1);
                const QString& seq = parts.value(2);
                EXPECT_GE(parts.value(3).toInt(), 0) << line.toStdString();
                EXPECT_EQ(sequenceOf.value(token, seq), seq) << token.toStdString();
                EXPECT_EQ(bookingOf.value(seq, token), token) << "pending number " << seq.toStdString() << " twice";
                sequenceOf.insert(token, seq);
                bookingOf.insert(seq, token);
            }
        }
        // ODBC books in one transaction: no pending rows.
        if (backend() != Backend::Odbc) {
            EXPECT_FALSE(sequenceOf.isEmpty());
        }
    }

    // Rounds in which desks A and B each do one round of `mode` at the same moment, on the records
    // as `prepare` leaves them (the log and the loans emptied first): `check` gets what each desk
    // said in the round besides its pending rows, and says whether to go on.
    void sameMomentRounds(const QString& mode, int count, const std::function<void()>& prepare,
                          const std::function<bool(const QMap<QString, QStringList>& said)>& check) {
        const std::vector<Desk> desks = {{.name = QStringLiteral("A")}, {.name = QStringLiteral("B")}};
        std::vector<std::unique_ptr<QProcess>> children;
        for (const Desk& desk : desks) children.push_back(startDesk(desk, mode, count));
        QMap<QString, qsizetype> seen;
        for (int round = 0; round < count; ++round) {
            SCOPED_TRACE(round);
            execute(init::logbase, QStringLiteral("delete from log"));
            execute(init::logbase, QStringLiteral("delete from curlist"));
            prepare();
            for (auto& child : children) {
                child->write("go\n");
                EXPECT_TRUE(child->waitForBytesWritten(10000));
            }
            QMap<QString, QStringList> said;
            for (std::size_t n = 0; n < children.size(); ++n) {
                while (!children[n]->canReadLine()) {
                    if (!children[n]->waitForReadyRead(60000)) {
                        ADD_FAILURE() << "desk " << desks[n].name.toStdString() << " did not end its round";
                        return;
                    }
                }
                EXPECT_EQ(children[n]->readLine(), "done\n");
                said[desks[n].name] = reportOf(desks[n])
                                          .mid(seen.value(desks[n].name))
                                          .filter(QRegularExpression(QStringLiteral("^(?!pending )")));
                seen[desks[n].name] = reportOf(desks[n]).size();
            }
            if (!check(said)) return;
        }
        for (std::size_t n = 0; n < children.size(); ++n) {
            EXPECT_TRUE(children[n]->waitForFinished(60000));
            EXPECT_EQ(children[n]->exitCode(), 0) << children[n]->readAllStandardError().toStdString();
        }
    }

    // Rounds in which desks A and B each make one booking of `mode` at the same moment: one desk
    // says `written`, and `check` gets that desk and what the other said. How often each desk won.
    QMap<QString, int> raceRounds(const QString& mode, QStringView written, const std::function<void()>& prepare,
                                  const std::function<void(const QString& winner, const QString& loser)>& check) {
        QMap<QString, int> won;
        sameMomentRounds(mode, 40, prepare, [&](const QMap<QString, QStringList>& said) {
            QString winner;
            QString loser;
            for (auto desk = said.cbegin(); desk != said.cend(); ++desk) {
                if (desk.value().size() != 1) {
                    ADD_FAILURE() << desk.value().join(u'|').toStdString();
                    return false;
                }
                if (desk.value().first() == written) {
                    EXPECT_TRUE(winner.isEmpty()) << "both desks booked it";
                    winner = desk.key();
                } else {
                    loser = desk.value().first();
                }
            }
            if (winner.isEmpty()) {
                ADD_FAILURE() << "neither desk booked it: " << loser.toStdString();
                return false;
            }
            ++won[winner];
            check(winner, loser);
            return true;
        });
        return won;
    }

    // How many report lines of a desk begin with `start`.
    static int linesOf(const QMap<QString, QStringList>& reports, const QString& desk, const QString& start) {
        const QStringList& lines = reports.value(desk);
        return static_cast<int>(
            std::count_if(lines.cbegin(), lines.cend(), [&](const QString& line) { return line.startsWith(start); }));
    }
};

// Both desks book item R1 (new, one in stock) out to their own user and back in, as fast as they
// can: whichever comes second while the other holds it is refused, naming the holder.
TEST_P(TwoDesksTest, TheSameItemRacedFromTwoDesksHasOneHolderAtATime) {
    addDeskUser(QStringLiteral("A"));
    addDeskUser(QStringLiteral("B"));
    addItem(QStringLiteral("R1"), QStringLiteral("NEW"), QStringLiteral("1"));
    const QMap<QString, QStringList> reports =
        run(QStringLiteral("race"), {{.name = QStringLiteral("A")}, {.name = QStringLiteral("B")}});
    expectSoundPendingRows(reports);

    QMap<QString, int> out;
    QMap<QString, int> in;
    int refused = 0;
    for (const QString& desk : {QStringLiteral("A"), QStringLiteral("B")}) {
        const QString other = desk == u"A" ? QStringLiteral("B") : QStringLiteral("A");
        // The holder is always the other desk's user: a desk books its own loan in before it goes on.
        const QRegularExpression namesTheHolder(QStringLiteral("^refused This \\S+ is already booked out to Desk ") +
                                                other + QStringLiteral(" Holder$"));
        for (const QString& line : reports.value(desk)) {
            if (line == u"OUT written") ++out[desk];
            if (line == u"IN written") ++in[desk];
            if (line.startsWith(u"refused")) {
                ++refused;
                EXPECT_TRUE(namesTheHolder.match(line).hasMatch()) << desk.toStdString() << ": " << line.toStdString();
            }
        }
        EXPECT_EQ(out.value(desk), in.value(desk)) << desk.toStdString();
        EXPECT_EQ(out.value(desk) + reports.value(desk).filter(QRegularExpression(QStringLiteral("^refused"))).size(),
                  rounds())
            << desk.toStdString();
        // The log and the desk agree on every booking written.
        EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from log where userid = ? and status = 'OUT'"),
                       {QStringLiteral("U") + desk}),
                  (QList<QStringList>{{QString::number(out.value(desk))}}));
        EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from log where userid = ? and status = 'IN'"),
                       {QStringLiteral("U") + desk}),
                  (QList<QStringList>{{QString::number(in.value(desk))}}));
    }
    // Back in, with its one unit, and lent to nobody.
    EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield7, itemfield12, itemfield29 from items")),
              (QList<QStringList>{{QStringLiteral("IN"), QString(), QStringLiteral("1")}}));
    EXPECT_TRUE(loansOf(QStringLiteral("R1")).isEmpty());
    std::cout << "written out: A " << out.value(QStringLiteral("A")) << ", B " << out.value(QStringLiteral("B"))
              << "; refused while the other desk held it: " << refused << std::endl;
}

// Desks A and B share the prefix "T-", desk C has "C-" of its own; each starts at number 1 in its
// settings. Every transaction number is written by one desk alone, the shared series has no gap,
// and C's series is its own.
TEST_P(TwoDesksTest, NoTransactionNumberOrPendingNumberIsHandedOutTwice) {
    for (const QString& desk : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        addDeskUser(desk);
        for (const char* item : {"1", "2"}) addItem(QStringLiteral("D") + desk + QString::fromLatin1(item));
    }
    const QMap<QString, QStringList> reports =
        run(QStringLiteral("numbers"), {{.name = QStringLiteral("A"), .prefix = QStringLiteral("T-")},
                                        {.name = QStringLiteral("B"), .prefix = QStringLiteral("T-")},
                                        {.name = QStringLiteral("C"), .prefix = QStringLiteral("C-")}});
    expectSoundPendingRows(reports);

    // The number of each of a desk's transactions, as it wrote them.
    QMap<QString, QString> deskOf;
    QSet<QString> shared;
    QStringList ownSeries;
    for (auto desk = reports.cbegin(); desk != reports.cend(); ++desk) {
        QMap<QString, QString> numberOf;
        for (const QString& line : desk.value()) {
            if (!line.startsWith(u"number ")) continue;
            const QString transaction = line.section(u' ', 1, 1);
            const QString number = line.section(u' ', 2, 2);
            // The bookings of one transaction share its number.
            EXPECT_EQ(numberOf.value(transaction, number), number) << line.toStdString();
            if (numberOf.contains(transaction)) continue;
            numberOf.insert(transaction, number);
            EXPECT_EQ(deskOf.value(number, desk.key()), desk.key()) << number.toStdString() << " went to two desks";
            deskOf.insert(number, desk.key());
            if (desk.key() == u"C") {
                ownSeries << number;
            } else {
                shared.insert(number);
            }
        }
        EXPECT_EQ(numberOf.size(), rounds()) << desk.key().toStdString();
    }
    QSet<QString> series;
    for (int n = 1; n <= 2 * rounds(); ++n) series.insert(QStringLiteral("T-%1").arg(n));
    EXPECT_EQ(shared, series);
    QStringList expectedOwn;
    for (int n = 1; n <= rounds(); ++n) expectedOwn << QStringLiteral("C-%1").arg(n);
    EXPECT_EQ(ownSeries, expectedOwn);

    // The log agrees: each number's rows are one desk's.
    for (const QStringList& row : rows(init::logbase, QStringLiteral("select dispnum, userid from log"))) {
        EXPECT_EQ(QStringLiteral("U") + deskOf.value(row.value(0)), row.value(1)) << row.value(0).toStdString();
    }
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select body from dispnumber where prefix = 'T-'")),
              (QList<QStringList>{{QString::number(2 * rounds())}}));
}

// Desk A books S1 and S2 (1000 units each) out and back in, desk B counts 2 of S1 and 3 of S2 in,
// desk C checks kit M1 scanned without its parts S1 and S2, which takes one of each from stock, all
// at once: each item's stock is its start plus the counts less the kit checks and the units out.
TEST_P(TwoDesksTest, StockCountsAndKitChecksRacingBookingsLoseNoChangeOfStock) {
    addDeskUser(QStringLiteral("A"));
    for (const char* item : {"S1", "S2"})
        addItem(QString::fromLatin1(item), QStringLiteral("IN"), QStringLiteral("1000"));
    addItem(QStringLiteral("M1"));
    for (const char* part : {"S1", "S2"}) {
        ambrel::testing::execute(init::logbase,
                                 QStringLiteral("insert into complist (masteritemid, itemid, itename) values ('M1', ?, "
                                                "'Part')"),
                                 {QString::fromLatin1(part)});
    }
    const QMap<QString, QStringList> reports =
        run(QStringLiteral("stock"), {{.name = QStringLiteral("A")},
                                      {.name = QStringLiteral("B"), .mode = QStringLiteral("count")},
                                      {.name = QStringLiteral("C"), .mode = QStringLiteral("kit")}});
    expectSoundPendingRows(reports);
    for (const auto& [item, counted] : {std::pair{QStringLiteral("S1"), 2}, std::pair{QStringLiteral("S2"), 3}}) {
        SCOPED_TRACE(item.toStdString());
        const int counts = linesOf(reports, QStringLiteral("B"), QStringLiteral("counted ") + item);
        const int kits = linesOf(reports, QStringLiteral("C"), QStringLiteral("kit ") + item);
        const int out =
            linesOf(reports, QStringLiteral("A"), QStringLiteral("OUT ") + item + QStringLiteral(" written"));
        const int in = linesOf(reports, QStringLiteral("A"), QStringLiteral("IN ") + item + QStringLiteral(" written"));
        // Every round did what it set out to do.
        EXPECT_EQ(counts, rounds());
        EXPECT_EQ(kits, rounds());
        EXPECT_EQ(out, rounds());
        EXPECT_EQ(in, rounds());
        EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield29")),
                  QString::number(1000 + counted * counts - kits - out + in));
        EXPECT_EQ(itemColumn(item, QStringLiteral("itemfield7")), QStringLiteral("IN"));
    }
}

// Two desks reserve item R2 for their own users at once, over and over, answering No when someone
// waits already, and each takes its own reservation back: whoever comes second is asked, so the
// queue never holds the two of them.
TEST_P(TwoDesksTest, TwoDesksReservingAtOnceNeverBothFindTheQueueEmpty) {
    addDeskUser(QStringLiteral("A"));
    addDeskUser(QStringLiteral("B"));
    addItem(QStringLiteral("R2"));
    const QMap<QString, QStringList> reports =
        run(QStringLiteral("reserve"), {{.name = QStringLiteral("A")}, {.name = QStringLiteral("B")}});
    int asked = 0;
    for (const QString& desk : {QStringLiteral("A"), QStringLiteral("B")}) {
        for (const QString& line : reports.value(desk)) {
            EXPECT_TRUE(line == u"asked" || line == u"reserved 1") << desk.toStdString() << ": " << line.toStdString();
        }
        EXPECT_EQ(linesOf(reports, desk, QStringLiteral("reserved")) + linesOf(reports, desk, QStringLiteral("asked")),
                  rounds());
        asked += linesOf(reports, desk, QStringLiteral("asked"));
    }
    EXPECT_TRUE(rows(init::logbase, QStringLiteral("select userid from reservelist")).isEmpty());
    std::cout << "reservations asked about while the other desk's stood: " << asked << std::endl;
}

// Two desks make deposits, moves, links of parts and their removal and transaction records at once,
// each leaving its mark in the log in its own transaction: none waits on the other's mark, every
// write goes through, and each desk leaves no more than the mark of its last write.
TEST_P(TwoDesksTest, JournalledWritesOfTwoDesksAtOnceEachGoThroughAndLeaveNoMarkBehind) {
    addItem(QStringLiteral("K1"));
    addLocation(QStringLiteral("LA"), QStringLiteral("Shed"), QStringLiteral("Yard"));
    addLocation(QStringLiteral("LB"), QStringLiteral("Barn"), QStringLiteral("Yard"));
    for (const QString& desk : {QStringLiteral("A"), QStringLiteral("B")}) {
        addDeskUser(desk);
        addItem(QStringLiteral("J") + desk);
        addItem(QStringLiteral("P") + desk);
    }
    constexpr int kRounds = 60;
    std::vector<std::unique_ptr<QProcess>> children;
    const std::vector<Desk> desks = {{.name = QStringLiteral("A")}, {.name = QStringLiteral("B")}};
    for (const Desk& desk : desks) children.push_back(startDesk(desk, QStringLiteral("journals"), kRounds));
    for (auto& child : children) {
        child->write("go\n");
        EXPECT_TRUE(child->waitForBytesWritten(10000));
    }
    for (std::size_t n = 0; n < children.size(); ++n) {
        EXPECT_TRUE(children[n]->waitForFinished(240000));
        EXPECT_EQ(children[n]->exitCode(), 0) << children[n]->readAllStandardError().toStdString();
        const QStringList report = reportOf(desks[n]);
        EXPECT_EQ(report, QStringList(kRounds, QStringLiteral("round written"))) << report.join(u'\n').toStdString();
        const QString user = QStringLiteral("U") + desks[n].name;
        EXPECT_EQ(rows(init::userbase, QStringLiteral("select userfield24 from users where userfield0 = ?"), {user}),
                  (QList<QStringList>{{QStringLiteral("%1.00").arg(kRounds)}}));
        EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from depositlist where userid = ?"), {user}),
                  (QList<QStringList>{{QString::number(kRounds)}}));
    }
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from loclist")),
              (QList<QStringList>{{QString::number(2 * kRounds)}}));
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from complist")), (QList<QStringList>{{u"0"_s}}));
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from transdata")),
              (QList<QStringList>{{QString::number(2 * kRounds)}}));
    // Where a commit can go unanswered each desk's last write leaves its mark for its next one.
    EXPECT_EQ(rows(init::logbase, QStringLiteral("select count(*) from logmarks")),
              (QList<QStringList>{{backend() == Backend::Embedded ? u"0"_s : u"2"_s}}));
}

// Book Multiples' quantity row shown at two desks: each round item R3 is out to UH, and desk A
// (under its user UA) and desk B (the item's ID alone) press Return on it at the same moment, both
// answering Yes to the holder question. One books it in and ends UH's loan, in UA's name or, from
// desk B, in UH's own; the other is told that it is in already, and writes nothing.
TEST_P(TwoDesksTest, TwoDesksTakingOneItemBackAtOnceEndTheHoldersLoanOnce) {
    addDeskUser(QStringLiteral("A"));
    addDeskUser(QStringLiteral("H"));
    addItem(QStringLiteral("R3"), QStringLiteral("OUT"), QStringLiteral("0"));
    const auto prepare = [] {
        execute(init::logbase, QStringLiteral("insert into curlist (itemid, userid, username, units) values ('R3', "
                                              "'UH', 'Desk H Holder', 1)"));
        execute(init::itemsbase,
                QStringLiteral("update items set itemfield7 = 'OUT', itemfield12 = 'UH', itemfield29 = '0'"));
    };
    const QMap<QString, int> won = raceRounds(
        QStringLiteral("takeback"), u"IN R3 written", prepare, [this](const QString& winner, const QString& loser) {
            EXPECT_EQ(loser, u"refused Item already booked in");
            // What the desks said is what the databases hold.
            EXPECT_EQ(
                rows(init::logbase, QStringLiteral("select status, userid, username, units from log")),
                (QList<QStringList>{{QStringLiteral("IN"), winner == u"A" ? QStringLiteral("UA") : QStringLiteral("UH"),
                                     winner == u"A" ? QStringLiteral("Desk UA") : QStringLiteral("Desk H Holder"),
                                     QStringLiteral("1")}}));
            EXPECT_TRUE(loansOf(QStringLiteral("R3")).isEmpty());
            EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield7, itemfield12, itemfield29 from items")),
                      (QList<QStringList>{{QStringLiteral("IN"), QString(), QStringLiteral("1")}}));
        });
    std::cout << "booked in first: A " << won.value(QStringLiteral("A")) << ", B " << won.value(QStringLiteral("B"))
              << std::endl;
}

// Two tills take goods back from one customer at the same moment: each round UC holds 3 of R4,
// whose status says it is in (another customer's return came last), and both return 2. One brings
// its 2 back; the other is told what is left of the loan and writes nothing.
TEST_P(TwoDesksTest, TwoTillsReturningOneLoanAtOnceBringBackNoMoreThanItHolds) {
    addUser(QStringLiteral("UC"));
    addItem(QStringLiteral("R4"), QStringLiteral("IN"), QStringLiteral("7"));
    const auto prepare = [] {
        execute(init::logbase, QStringLiteral("insert into curlist (itemid, userid, units) values ('R4', 'UC', 3)"));
        execute(init::itemsbase,
                QStringLiteral("update items set itemfield7 = 'IN', itemfield12 = '', itemfield29 = '7'"));
    };
    raceRounds(QStringLiteral("return"), u"IN R4 written", prepare, [this](const QString&, const QString& loser) {
        EXPECT_EQ(loser, u"refused UC holds only 1 of R4, not 2.");
        EXPECT_EQ(logOf(QStringLiteral("R4")), QStringList{QStringLiteral("IN 2 UC")});
        EXPECT_EQ(loansOf(QStringLiteral("R4")), QStringList{QStringLiteral("UC 1")});
        EXPECT_EQ(itemColumn(QStringLiteral("R4"), QStringLiteral("itemfield29")), QStringLiteral("9"));
    });
}

// The reader windows of two desks book in a batch of two lines of R5 without a user at the same
// moment, with Book Multiples ticked: each round UH holds 2 of R5 and UK 1, and its status says it
// is in (another customer's return came last). Each unit comes back once, in its holder's name,
// whichever loan each desk took first; the fourth line is refused naming what its desk had taken
// from that loan, and the item is in with nobody holding it.
TEST_P(TwoDesksTest, TwoReaderBatchesTakingBackOneItemsLoansAtOnceBringEachUnitBackOnce) {
    addDeskUser(QStringLiteral("H"));
    addDeskUser(QStringLiteral("K"));
    addItem(QStringLiteral("R5"), QStringLiteral("IN"), QStringLiteral("4"));
    const auto prepare = [] {
        execute(init::logbase, QStringLiteral("insert into curlist (itemid, userid, username, units) values ('R5', "
                                              "'UH', 'Desk H Holder', 2), ('R5', 'UK', 'Desk K Holder', 1)"));
        execute(init::itemsbase,
                QStringLiteral("update items set itemfield7 = 'IN', itemfield12 = '', itemfield29 = '4'"));
    };
    const QRegularExpression pastTheLoan(QStringLiteral("^Desk [HK] Holder holds only 1 of R5, not 2\\.$"));
    sameMomentRounds(QStringLiteral("readerbatch"), 20, prepare, [&](const QMap<QString, QStringList>& said) {
        int booked = 0;
        QStringList refused;
        for (const QStringList& lines : said) {
            for (const QString& line : lines) {
                if (line.startsWith(u"booked ")) {
                    booked += line.section(u' ', 1).toInt();
                } else if (line.startsWith(u"refused ")) {
                    refused << line.section(u' ', 1);
                } else {
                    ADD_FAILURE() << line.toStdString();
                }
            }
        }
        EXPECT_EQ(booked, 3);
        EXPECT_EQ(refused.size(), 1) << refused.join(u'|').toStdString();
        EXPECT_TRUE(pastTheLoan.match(refused.value(0)).hasMatch()) << refused.value(0).toStdString();
        QStringList back;
        for (const QStringList& row :
             rows(init::logbase, QStringLiteral("select userid, username, units from log where status = 'IN'"))) {
            back << row.join(u'|');
        }
        back.sort();
        EXPECT_EQ(back, (QStringList{u"UH|Desk H Holder|1"_s, u"UH|Desk H Holder|1"_s, u"UK|Desk K Holder|1"_s}));
        EXPECT_TRUE(loansOf(QStringLiteral("R5")).isEmpty());
        EXPECT_EQ(rows(init::itemsbase, QStringLiteral("select itemfield7, itemfield12, itemfield29 from items")),
                  (QList<QStringList>{{QStringLiteral("IN"), QString(), QStringLiteral("7")}}));
        return !HasFailure();
    });
}

INSTANTIATE_TEST_SUITE_P(Backends, TwoDesksTest, ::testing::Values(Backend::Embedded, Backend::MySql, Backend::Odbc),
                         ambrel::testing::backendParamName);

}  // namespace
