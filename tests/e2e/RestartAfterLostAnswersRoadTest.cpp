// The shipped program on databases of the test MariaDB server reached through a relay that drops
// the connection at a commit and then keeps the server away: a deposit of the amount just deposited
// whose commit never reaches the server, a location move and a stock count whose answers are lost
// after the server applied them, and a sale at the till of two lines of one item whose second
// line's commit never reaches it, each told that it may or may not have been written; the program
// killed, and started again with the server back. The start tells what became of each, the server
// holds each once, and the same count file run again counts nothing twice. Before the kill, a sale
// whose line's answer was lost is finished again once the server is back, and the till tells what
// it found. Screenshots go to build/pictures/restart-*.png.
#include "Controls.h"
#include "RoadTest.h"
#include "ServerDatabases.h"

#include "core/Init.h"
#include "data/TestBackends.h"
#include "platform/Dates.h"
#include "support/DroppingRelay.h"
#include "support/TestServices.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <tuple>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;
using Drop = ambrel::testing::DroppingRelay::Drop;

constexpr QPoint kCustomer{455, 61};     // point of sale: EditField1
constexpr QPoint kCode{142, 61};         // point of sale: EditField2
constexpr int kBookingModeRecord = 126;  // Preferences/AMPrefs.prf: bookingmode

class RestartAfterLostAnswersRoadTest : public ambrel::e2e::RoadTest {
protected:
    RestartAfterLostAnswersRoadTest() : RoadTest(u"restart"_s) {}

    void SetUp() override {
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        ambrel::e2e::makeServerDatabases(server_);
        execute(init::userbase,
                u"insert into users (userfield0, userfield1, userfield2, userfield3) values "
                u"('U1', 'Mr', 'Bob', 'Khan'), ('U3', 'Ms', 'Ann', 'Lee')"_s);
        execute(init::itemsbase,
                u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29, itemfield31) "
                u"values ('S2', 'Screws', 'IN', '5', '0'), ('SR2', 'Batteries', 'IN', '5', "
                u"'2.50'), ('F1', 'Ladder', 'IN', '1', '0')"_s);
        execute(init::locbase,
                u"insert into locations (locfield0, locfield1, locfield2) values ('LOC1', 'Store', 'Shelf 1')"_s);
        const ambrel::testing::MysqlServer server = ambrel::testing::mysqlServer();
        relay_ = std::make_unique<ambrel::testing::DroppingRelay>(server.host, server.port);
        ASSERT_NE(relay_->port(), 0);
    }
    void TearDown() override {
        RoadTest::TearDown();
        relay_.reset();
        ambrel::e2e::dropServerDatabases(server_);
    }

    void execute(const QString& database, const QString& statement) {
        ASSERT_TRUE(server_.execIn(database, statement));
    }
    QStringList rows(const QString& database, const QString& columns, const QString& rest) {
        return server_.rows(database, columns, rest);
    }
    QString file(const QString& name) const { return QDir(home_.path()).filePath(name); }

    // The program started again; each message it shows at its start looked at, read and answered,
    // and the getting-started page closed. The main window's id, and the messages' texts as read.
    std::pair<QString, QStringList> start(const QString& step, const QString& home = {}) {
        desktop_.start(program_, home.isEmpty() ? home_.path() : home);
        const std::optional<QString> main = desktop_.waitForWindow(kMain, 60000, program_.processId());
        if (!main) {
            desktop_.screenshot(step + u"-no-main-window"_s);
            ADD_FAILURE() << desktop_.windowNames(program_.processId()).join(u", ").toStdString() << "\n"
                          << program_.readAll().toStdString();
            return {};
        }
        QStringList messages;
        const Started started = meetTheStart([&](const QString& id, const QString&) {
            desktop_.settle(id);
            desktop_.screenshot(step + u"-%1"_s.arg(messages.size() + 1));
            messages << desktop_.read(id).simplified();
            desktop_.activate(id);
            desktop_.keys({u"Return"_s});
            EXPECT_TRUE(desktop_.waitUntilGone(id));
            return Met::Answered;
        });
        EXPECT_TRUE(started.over) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
        desktop_.activate(*main);
        return {*main, messages};
    }

    // The message that the last key brings up, looked at and answered; false when none came.
    bool answer(const QString& main, const QString& step, const QStringList& known = {}) {
        const std::optional<QString> message = waitForMessage(main, known);
        if (!message) return false;
        desktop_.settle(*message);
        desktop_.screenshot(step);
        desktop_.activate(*message);
        desktop_.keys({u"Return"_s});
        return desktop_.waitUntilGone(*message);
    }
    // The same, and its text as read from the screen; `key` answers it.
    std::optional<QString> told(const QString& main, const QString& step, const QStringList& known = {},
                                const QString& key = u"Return"_s) {
        const std::optional<QString> message = waitForMessage(main, known);
        if (!message) return std::nullopt;
        desktop_.settle(*message);
        desktop_.screenshot(step);
        const QString text = desktop_.read(*message).simplified();
        desktop_.activate(*message);
        desktop_.keys({key});
        if (!desktop_.waitUntilGone(*message)) return std::nullopt;
        return text;
    }

    // A row of the navigation bar's Book In/Out menu, `downs` rows down.
    void bookingMenu(const QString& main, int downs) {
        desktop_.activate(main);
        desktop_.keys({u"ctrl+m"_s});
        desktop_.click(main, kBookingMenu);
        desktop_.keys(QStringList(downs, u"Down"_s) + QStringList{u"Return"_s});
        ambrel::e2e::Desktop::settle();
    }

    // The next commit's answer lost after the server applied it (or the commit never reaching it),
    // and no server until the next start.
    void loseTheNextAnswer(Drop drop = Drop::AfterApplied) { relay_->dropAtCommit(1, drop, true); }

    // A line of the sale on the till: the code typed and Return.
    void scan(const QString& till, const QString& code) {
        desktop_.click(till, kCode);
        desktop_.type(code);
        desktop_.keys({u"Return"_s});
        ambrel::e2e::Desktop::settle();
    }
    // The sale on the till finished with the code "****", the relay armed by `arm` first.
    void finish(const QString& till, const std::function<void()>& arm = {}) {
        desktop_.click(till, kCode);
        desktop_.keys({u"ctrl+a"_s});
        desktop_.type(u"****"_s);
        if (arm) arm();
        desktop_.keys({u"Return"_s});
    }

    // "Add Item Counts" (the navigation bar's Book In/Out menu, `downs` rows down) on the file,
    // chosen in its dialog, the relay armed by `arm` once it is chosen. A run that `hangs` (its
    // commit's answer held back) is not waited for.
    void runCounts(const QString& main, int downs, const QString& counts, const std::function<void()>& arm = {},
                   bool hangs = false) {
        bookingMenu(main, downs);
        const std::optional<QString> chooser = waitForAnother(main);
        ASSERT_TRUE(chooser);
        desktop_.type(counts);
        if (arm) arm();
        if (hangs) {
            desktop_.xdotool({u"key"_s, u"Return"_s});
            return;
        }
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*chooser));
    }
    QString units(const QString& item) {
        return rows(init::itemsbase, u"itemfield29"_s, u"items where itemfield0 = '%1'"_s.arg(item)).value(0);
    }

    ambrel::testing::MariaDb server_;
    std::unique_ptr<ambrel::testing::DroppingRelay> relay_;
};

TEST_F(RestartAfterLostAnswersRoadTest, FourLostAnswersAreToldAfterAKillAndARestartAndNothingIsAppliedTwice) {
    // A first start on the server's databases through the relay, and the till's booking mode from
    // then on.
    ambrel::e2e::writeConnection(home_.path(), ambrel::e2e::serverDatabasesAt(u"127.0.0.1:%1"_s.arg(relay_->port())),
                                 server_);
    ASSERT_FALSE(startPrepared().isEmpty());
    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    QFile prefs(file(u"Preferences/AMPrefs.prf"_s));
    ASSERT_TRUE(prefs.open(QIODevice::ReadOnly));
    QList<QByteArray> settings = settingsRecords(prefs.readAll());
    prefs.close();
    ASSERT_GT(settings.size(), kBookingModeRecord);
    settings[kBookingModeRecord] = "8";
    QByteArray written;
    for (const QByteArray& record : settings) written.append(char(record.size())).append(record);
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly | QIODevice::Truncate));
    prefs.write(written);
    prefs.close();

    const auto [main, messages] = start(u"till-start"_s);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_EQ(messages, QStringList());

    // A deposit of 10 for U3 made at another desk this minute; then the same deposit here (Book
    // In/Out's twelfth row, "Add deposit for Users"), whose commit never reaches the server. F1
    // moved to LOC1: "Set An Items Location", its answer lost.
    const QDateTime now = QDateTime::currentDateTime();
    execute(init::logbase, u"insert into depositlist (date, time, userid, units) values ('%1', '%2', 'U3', 10)"_s.arg(
                               platform::shortDate(now.date()), platform::shortTime(now.time())));
    execute(init::userbase, u"update users set userfield24 = '10.00' where userfield0 = 'U3'"_s);
    for (const auto& [downs, first, second, drop, step] :
         {std::tuple{12, u"U3"_s, u"10"_s, Drop::BeforeSent, u"deposit-may-or-may-not"_s},
          std::tuple{3, u"LOC1"_s, u"F1"_s, Drop::AfterApplied, u"move-may-or-may-not"_s}}) {
        bookingMenu(main, downs);
        desktop_.type(first);
        desktop_.keys({u"Return"_s});
        desktop_.type(second);
        loseTheNextAnswer(drop);
        desktop_.keys({u"Return"_s});
        ASSERT_TRUE(answer(main, step));
        EXPECT_TRUE(relay_->dropped());
        relay_->refuseConnections(false);
    }

    // Four more of S2 counted: "Add Item Counts", the file chosen in its dialog, its line ended by a
    // line feed as editors end it.
    const QString counts = file(u"counts.txt"_s);
    {
        QFile out(counts);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("S2,4\n");
    }
    bookingMenu(main, 4);
    const std::optional<QString> chooser = waitForAnother(main);
    ASSERT_TRUE(chooser);
    desktop_.type(counts);
    loseTheNextAnswer();
    desktop_.keys({u"Return"_s});
    ASSERT_TRUE(answer(main, u"count-may-or-may-not"_s, {*chooser}));
    EXPECT_TRUE(relay_->dropped());
    relay_->refuseConnections(false);

    // One SR2 sold to U1 at the till (Book In/Out's first row, "Book Items Out to Users"), finished
    // with the code "****", its answer lost; finished again once the server is back, the till tells
    // what it found, once, before the next sale.
    bookingMenu(main, 1);
    const std::optional<QString> till = waitForAnother(main);
    ASSERT_TRUE(till);
    ambrel::e2e::Desktop::settle();
    desktop_.click(*till, kCustomer);
    desktop_.keys({u"ctrl+a"_s});
    desktop_.type(u"U1"_s);
    scan(*till, u"SR2"_s);
    finish(*till, [this] { loseTheNextAnswer(); });
    ASSERT_TRUE(answer(main, u"sale-not-finished"_s, {*till}));
    ASSERT_TRUE(relay_->dropped());
    relay_->refuseConnections(false);
    // Its booking completes what was left between two commits (the move's record too) before it
    // looks the line up.
    finish(*till);
    for (const QString& step : {u"sale-found-move-completed"_s, u"sale-found-line-completed"_s}) {
        ASSERT_TRUE(answer(main, step, {*till}));
    }
    const std::optional<QString> found = told(main, u"sale-found-written"_s, {*till});
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->contains(u"SR2"_s) && found->contains(u"whose answer was lost"_s) &&
                found->contains(u"was written"_s))
        << found->toStdString();
    EXPECT_TRUE(nothingMoreComes(main, {*till})) << "told more than once";
    EXPECT_EQ(rows(init::logbase, u"count(*)"_s, u"transdata"_s), QStringList{u"1"_s});

    // Two lines of SR2 to U1, the second at the price the item has since; the second line's commit
    // (the third of the sale: the first line commits the log, then the item) never reaches the server.
    desktop_.click(*till, kCustomer);
    desktop_.keys({u"ctrl+a"_s});
    desktop_.type(u"U1"_s);
    scan(*till, u"SR2"_s);
    execute(init::itemsbase, u"update items set itemfield31 = '2.00' where itemfield0 = 'SR2'"_s);
    scan(*till, u"SR2"_s);
    finish(*till, [this] { relay_->dropAtCommit(3, Drop::BeforeSent, true); });
    const std::optional<QString> lineUnknown = waitForMessage(main, {*till});
    ASSERT_TRUE(lineUnknown);
    desktop_.settle(*lineUnknown);
    desktop_.screenshot(u"sale-may-or-may-not"_s);
    ASSERT_TRUE(relay_->dropped());

    // Killed as it stands; the server back.
    program_.kill();
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 10000));
    relay_->refuseConnections(false);
    // The log holds the first deposit and the move, the first sale and the second's first line.
    EXPECT_EQ(rows(init::logbase, u"count(*)"_s, u"depositlist"_s), QStringList{u"1"_s});
    EXPECT_EQ(rows(init::logbase, u"count(*)"_s, u"loclist"_s), QStringList{u"1"_s});
    EXPECT_EQ(rows(init::logbase, u"count(*)"_s, u"log where itemid = 'SR2'"_s), QStringList{u"2"_s});
    EXPECT_EQ(rows(init::itemsbase, u"itemfield29"_s, u"items where itemfield0 = 'S2'"_s), QStringList{u"9"_s});

    // The start tells what became of each of the four it had promised to look up: the deposit and
    // the sale's line not written.
    const auto [again, toldAtStart] = start(u"restart"_s);
    ASSERT_FALSE(again.isEmpty());
    ASSERT_EQ(toldAtStart.size(), 4) << toldAtStart.join(u'|').toStdString();
    for (const auto& [n, what, wasWritten] : {std::tuple{0, u"deposit"_s, false}, std::tuple{1, u"move"_s, true},
                                              std::tuple{2, u"count"_s, true}, std::tuple{3, u"SR2"_s, false}}) {
        const QString& text = toldAtStart.at(n);
        EXPECT_TRUE(text.contains(what) && text.contains(wasWritten ? u"was written"_s : u"was not written"_s))
            << text.toStdString();
    }
    EXPECT_EQ(rows(init::userbase, u"userfield24"_s, u"users where userfield0 = 'U3'"_s), QStringList{u"10.00"_s});
    EXPECT_EQ(rows(init::logbase, u"count(*)"_s, u"depositlist"_s), QStringList{u"1"_s});
    EXPECT_EQ(rows(init::itemsbase, u"itemfield35"_s, u"items where itemfield0 = 'F1'"_s), QStringList{u"LOC1"_s});
    EXPECT_EQ(rows(init::logbase, u"count(*)"_s, u"loclist"_s), QStringList{u"1"_s});
    EXPECT_EQ(rows(init::itemsbase, u"itemfield29, itemfield7"_s, u"items where itemfield0 = 'SR2'"_s),
              QStringList{u"3|OUT"_s});
    EXPECT_EQ(rows(init::logbase, u"units"_s, u"curlist where itemid = 'SR2'"_s), QStringList{u"2"_s});
    EXPECT_EQ(rows(init::logbase, u"count(*)"_s, u"transdata"_s), QStringList{u"1"_s});

    // The same count file again, as the operator left it: the entry written although its answer was
    // lost is not counted twice.
    bookingMenu(again, 4);
    const std::optional<QString> chooserAgain = waitForAnother(again);
    ASSERT_TRUE(chooserAgain);
    desktop_.type(counts);
    desktop_.keys({u"Return"_s});
    ASSERT_TRUE(answer(again, u"count-not-written-again"_s, {*chooserAgain}));
    EXPECT_EQ(rows(init::itemsbase, u"itemfield29"_s, u"items where itemfield0 = 'S2'"_s), QStringList{u"9"_s});
    QFile left(counts);
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), QByteArray("S2,4\n"));

    // Nothing is left to look up: the next start says nothing.
    desktop_.activate(again);
    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    const auto [last, toldLast] = start(u"quiet-start"_s);
    ASSERT_FALSE(last.isEmpty());
    EXPECT_EQ(toldLast, QStringList());
    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
}

}  // namespace

namespace {

// A count file run again at the count window ("Add Item Counts") of the real program through the
// relay, each line counted once whoever runs it again, wherever, after whatever: a count whose lost
// answer was found at once ran to its end and is asked about (No counts nothing); one whose promise
// the desk could not keep (another held the file's lock), and one whose answer was outstanding when
// the desk was killed (kill -9), are not counted again after a restart; one lost at this desk from a
// shared path, run at a desk on another folder, is written once there, and this desk's start then
// says it was written. Screenshots go to build/pictures/restart-runs-*.png.
TEST_F(RestartAfterLostAnswersRoadTest, ACountFileRunAgainAfterALostAnswerAKillOrAtAnotherDeskCountsEachLineOnce) {
    execute(init::itemsbase,
            u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29) values ('C1', 'Nails', 'IN', '5'), "
            u"('C2', 'Bolts', 'IN', '5'), ('C3', 'Nuts', 'IN', '5'), ('C4', 'Pins', 'IN', '5')"_s);
    const auto connection = ambrel::e2e::serverDatabasesAt(u"127.0.0.1:%1"_s.arg(relay_->port()));
    ambrel::e2e::writeConnection(home_.path(), connection, server_);
    const QString main = startPrepared();
    ASSERT_FALSE(main.isEmpty());
    // In the booking mode of a new installation, "Add Item Counts" is the third row.
    constexpr int kCounts = 3;
    QTemporaryDir shared;
    const auto countFile = [](const QString& path, const QByteArray& bytes) {
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    };
    // Names that the screen's reading does not mistake.
    const QString nails = countFile(file(u"nails.txt"_s), "C1,4\n");
    const QString bolts = countFile(file(u"bolts.txt"_s), "C2,4\n");
    const QString nuts = countFile(QDir(shared.path()).filePath(u"nuts.txt"_s), "C3,4\n");
    const QString pins = countFile(file(u"pins.txt"_s), "C4,4\n");

    // Its answer lost after the server applied it, found at once: the run reached its end, and the
    // same file again is asked about.
    runCounts(main, kCounts, nails, [this] { relay_->dropAtCommit(1, Drop::AfterApplied); });
    const std::optional<QString> written = told(main, u"runs-written-although"_s);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written->contains(u"was written, although"_s)) << written->toStdString();
    EXPECT_EQ(units(u"C1"_s), u"9"_s);
    runCounts(main, kCounts, nails);
    const std::optional<QString> asked = told(main, u"runs-asked"_s, {}, u"Escape"_s);
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->contains(u"nails.txt was counted on"_s) && asked->contains(u"Add them again?"_s))
        << asked->toStdString();
    EXPECT_TRUE(nothingMoreComes(main));
    EXPECT_EQ(units(u"C1"_s), u"9"_s);

    // Lost with the server away while another desk on the folder holds the promises' lock.
    {
        QLockFile other(file(u"unsettledwrites.json.lock"_s));
        ASSERT_TRUE(other.tryLock(0));
        runCounts(main, kCounts, bolts, [this] { relay_->dropAtCommit(1, Drop::AfterApplied, true); });
        const std::optional<QString> unkept = told(main, u"runs-cannot-keep"_s);
        ASSERT_TRUE(unkept);
        EXPECT_TRUE(unkept->contains(u"cannot keep it"_s)) << unkept->toStdString();
        ASSERT_TRUE(answer(main, u"runs-cannot-keep-file"_s));
    }
    relay_->refuseConnections(false);
    EXPECT_EQ(units(u"C2"_s), u"9"_s);

    // The desk killed while it waits for the answer of a commit that the server applied.
    runCounts(
        main, kCounts, pins, [this] { relay_->holdAtCommit(1, Drop::AfterApplied); }, true);
    ASSERT_TRUE(ambrel::e2e::waitUntil([this] { return relay_->dropped(); }, 20000));
    program_.kill();
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 10000));
    EXPECT_EQ(units(u"C4"_s), u"9"_s);

    // Started again, it has nothing to tell of either, and counts neither again.
    const auto [again, toldAtRestart] = start(u"runs-restart"_s);
    ASSERT_FALSE(again.isEmpty());
    EXPECT_EQ(toldAtRestart, QStringList());
    for (const auto& [counts, item] : {std::pair{bolts, u"C2"_s}, std::pair{pins, u"C4"_s}}) {
        runCounts(again, kCounts, counts);
        const std::optional<QString> notAgain = told(again, u"runs-not-again-"_s + item);
        ASSERT_TRUE(notAgain);
        EXPECT_TRUE(notAgain->contains(u"did not reach its end"_s)) << notAgain->toStdString();
        EXPECT_EQ(units(item), u"9"_s);
    }

    // Lost with the server away, the file on a shared path: this desk promises to look it up.
    runCounts(again, kCounts, nuts, [this] { relay_->dropAtCommit(1, Drop::AfterApplied, true); });
    const std::optional<QString> lost = told(again, u"runs-may-or-may-not"_s);
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->contains(u"may or may not"_s)) << lost->toStdString();
    relay_->refuseConnections(false);
    EXPECT_EQ(units(u"C3"_s), u"9"_s);
    desktop_.activate(again);
    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));

    // A desk on another application folder runs the file from the shared path: it writes nothing
    // twice.
    QTemporaryDir otherFolder;
    ambrel::e2e::copyShippedFolders(otherFolder.path());
    ambrel::e2e::writeConnection(otherFolder.path(), connection, server_);
    const auto [otherMain, otherStart] = start(u"runs-other-desk"_s, otherFolder.path());
    ASSERT_FALSE(otherMain.isEmpty());
    EXPECT_EQ(otherStart.filter(u"written"_s), QStringList());
    runCounts(otherMain, kCounts, nuts);
    const std::optional<QString> takenUp = told(otherMain, u"runs-other-desk-taken-up"_s);
    ASSERT_TRUE(takenUp);
    EXPECT_TRUE(takenUp->contains(u"did not reach its end"_s) && takenUp->contains(u"not written again"_s))
        << takenUp->toStdString();
    EXPECT_EQ(units(u"C3"_s), u"9"_s);
    desktop_.activate(otherMain);
    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));

    // This desk again: its start tells the promise it kept truly, and the file, run to its end at
    // the other desk, is asked about.
    const auto [last, toldAtStart] = start(u"runs-last-start"_s);
    ASSERT_FALSE(last.isEmpty());
    ASSERT_EQ(toldAtStart.size(), 1) << toldAtStart.join(u'|').toStdString();
    EXPECT_TRUE(toldAtStart.first().contains(u"C3"_s) && toldAtStart.first().contains(u"was written"_s))
        << toldAtStart.first().toStdString();
    runCounts(last, kCounts, nuts);
    const std::optional<QString> askedAgain = told(last, u"runs-asked-other-desk"_s, {}, u"Escape"_s);
    ASSERT_TRUE(askedAgain);
    EXPECT_TRUE(askedAgain->contains(u"nuts.txt was counted on"_s)) << askedAgain->toStdString();
    EXPECT_EQ(units(u"C3"_s), u"9"_s);
    desktop_.activate(last);
    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
}

}  // namespace
