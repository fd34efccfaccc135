// Two copies of the shipped program on one desktop, each in an application folder of its own, on
// one set of databases of the test MariaDB server, as two desks share them: both scan the same item
// for their own user and press Return in Due Back at the same moment (two processes started
// together send the keys, each to its own desk's window), so that both bookings run at once. One
// desk books it; the other is refused (its message box names the holder); the rows on the server
// show one holder, and the next booking of the refused desk carries a transaction number of its
// own. With Book Multiples ticked, both take back at once an item that a third user holds: one books
// it in and ends that loan, the other is told it is in already. What follows a key is waited for as a
// condition (rows on the server, a window on screen). A desk that started on an empty server finds
// the records added since. Screenshots go to build/pictures/two-desks-*.png.
#include "Controls.h"
#include "Desktop.h"
#include "ServerDatabases.h"

#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/TestBackends.h"
#include "data/records/RecordStore.h"
#include "data/schema/Schema.h"
#include "data/search/SubstringIndex.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

using namespace ambrel;
using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

struct Desk {
    QTemporaryDir home;
    QProcess program;
    QString main;  // the main window's id
};

class TwoDesksRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(desktop_.display().isEmpty())
            << "AMBREL_TEST_DESKTOP is not set: CTest runs each road on a desktop of its own "
               "(tests/e2e/own-desktop.sh)";
        // The databases on the server, made as a first desk's set-up makes them.
        ambrel::e2e::makeServerDatabases(server_);
        execute(init::userbase,
                u"insert into users (userfield0, userfield1, userfield2, userfield3) values "
                u"('U1', 'Mr', 'Bob', 'Khan'), ('U2', 'Ms', 'Ann', 'Lee')"_s);
        execute(init::itemsbase,
                u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29) values "
                u"('X1', 'Saw', 'NEW', '1'), ('Y1', 'Drill', 'NEW', '1')"_s);
    }
    void TearDown() override {
        for (Desk& desk : desks_) {
            if (desk.program.state() == QProcess::NotRunning) continue;
            desk.program.kill();
            ambrel::e2e::hasEnded(desk.program, 5000);
        }
        ambrel::e2e::dropServerDatabases(server_);
    }

    void execute(const QString& database, const QString& statement) {
        ASSERT_TRUE(server_.execIn(database, statement));
    }
    // The rows of a query on the server, each as its values joined by "|".
    QStringList rows(const QString& database, const QString& columns, const QString& rest) {
        return server_.rows(database, columns, rest);
    }

    void start(Desk& desk) { startTogether({&desk}); }
    // The desks started at the same moment, each then with what a new installation offers at its
    // start (the getting-started page, and perhaps the question whether to show it, answered Yes)
    // closed.
    void startTogether(const std::vector<Desk*>& desks) {
        for (Desk* desk : desks) {
            // A desk that a first start set up: its shipped files beside the connection settings.
            if (!QFileInfo::exists(QDir(desk->home.path()).filePath(u"LabelTemplates"_s))) {
                ambrel::e2e::copyShippedFolders(desk->home.path());
            }
            ambrel::e2e::writeConnection(desk->home.path(), ambrel::e2e::serverDatabasesAt(server_.hostAndPort()),
                                         server_);
            desktop_.start(desk->program, desk->home.path());
        }
        for (Desk* desk : desks) {
            const std::optional<QString> main = desktop_.waitForWindow(kMain, 60000, desk->program.processId());
            ASSERT_TRUE(main) << desk->program.readAll().toStdString();
            desk->main = *main;
        }
        // The getting-started page comes last of what a start shows: once it is closed, and the desk
        // has done what it was doing with nothing more on the screen, its start is over. Twice: a
        // step of the start that pumps its events answers a look early.
        for (Desk* desk : desks) {
            bool started = false;
            int quiet = 0;
            EXPECT_TRUE(waitUntil(
                [&] {
                    desktop_.settle(desk->main);
                    const auto shown = othersOf(*desk);
                    quiet = shown.isEmpty() ? quiet + 1 : 0;
                    for (const auto& [id, name] : shown) {
                        if (name == u"Getting Started") {
                            desktop_.click(id, kStartedClose);
                            started = true;
                        } else if (!desktop_.isBusyWindow(id)) {
                            desktop_.activate(id);
                            desktop_.keys({u"Return"_s});
                        }
                    }
                    return started && quiet >= 2;
                },
                40000));
        }
        for (Desk* desk : desks) EXPECT_EQ(desktop_.windowNames(desk->program.processId()), QStringList{kMain});
    }

    static bool waitUntil(const std::function<bool()>& done, int milliseconds = 60000) {
        return ambrel::e2e::waitUntil(done, milliseconds);
    }

    // The desk's windows other than its main window.
    QList<std::pair<QString, QString>> othersOf(const Desk& desk) const {
        QList<std::pair<QString, QString>> found;
        for (const auto& window : desktop_.windows(desk.program.processId())) {
            if (window.first != desk.main) found << window;
        }
        return found;
    }

    // Where nothing more is what is checked: once the desks have handled what was sent to them,
    // whether no window besides their main windows comes (what they would tell comes as they
    // handle it; nothing of theirs on a timer tells anything).
    bool nothingMoreComes(const std::vector<const Desk*>& desks) {
        for (const Desk* desk : desks) desktop_.settle(desk->main);
        return ambrel::testing::doesNotHappenWithin(
            [&] {
                return std::any_of(desks.begin(), desks.end(),
                                   [&](const Desk* desk) { return messageOf(*desk).has_value(); });
            },
            std::chrono::milliseconds(0));
    }

    // The desk's windows other than its main window: its message box.
    std::optional<QString> messageOf(const Desk& desk) const {
        for (const auto& [id, name] : desktop_.windows(desk.program.processId())) {
            if (id != desk.main) return id;
        }
        return std::nullopt;
    }

    // A window of the desk's besides its main window that waits for the operator (a message: the
    // busy window of a booking held up by the other desk's comes and goes by itself), once the desk
    // has handled what was sent to it; looked at and answered with Return; its name.
    std::optional<QString> lastingMessage(const Desk& desk, const QString& step) {
        desktop_.settle(desk.main);
        std::optional<QString> shown;
        QString name;
        for (const auto& [id, title] : othersOf(desk)) {
            if (!shown && !desktop_.isBusyWindow(id)) {
                shown = id;
                name = title;
            }
        }
        if (!shown) return std::nullopt;
        desktop_.screenshot(step);
        desktop_.activate(*shown);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*shown));
        return name;
    }

    // The IDs that a search finds, in its order.
    static QStringList ids(platform::Database& db, const datastore::SearchQuery& query) {
        databaseutils::Rows found = databaseutils::datasqlselect(db, query);
        EXPECT_TRUE(found) << found.reason().toStdString();
        QStringList read;
        for (; found && !found->eof(); found->moveNext()) read << found->value(1).toString();
        EXPECT_EQ(found ? found->failure() : QString(), QString());
        return read;
    }
    // The search box's search for each text (finding items that contain it) through the items'
    // substring index finds the rows of the scan of every row, in the scan's order.
    static void expectTheScansRows(const QStringList& texts) {
        databaseutils::OpenDatabase db(init::itemsbase);
        ASSERT_TRUE(db);
        for (const QString& text : texts) {
            const datastore::SearchQuery indexed = datastore::searchquerybuilder(*db, 0, text, 10);
            EXPECT_TRUE(indexed.statement.contains(u"items_search"_s)) << text.toStdString();
            EXPECT_EQ(ids(*db, indexed), ids(*db, datastore::searchquerybuilder(0, text, 10))) << text.toStdString();
        }
    }

    // The desk's booking page with the user and the item scanned, waiting in Due Back.
    void scan(Desk& desk, const QString& user, const QString& item) {
        desktop_.activate(desk.main);
        desktop_.keys({u"ctrl+b"_s});
        desktop_.type(user);
        desktop_.keys({u"Return"_s});
        desktop_.type(item);
        desktop_.keys({u"Return"_s});
    }

    // Book Multiples Of The Same Item ticked in the desk's settings window.
    void tickBookMultiples(Desk& desk) {
        desktop_.activate(desk.main);
        desktop_.keys({u"ctrl+period"_s});
        ASSERT_TRUE(waitUntil([&] { return messageOf(desk).has_value(); }, 30000));
        const QString settings = *messageOf(desk);
        desktop_.click(settings, kDefaultSettings);
        desktop_.click(settings, kBookMultiples);
        desktop_.click(settings, kSettingsOK);
        ASSERT_TRUE(desktop_.waitUntilGone(settings));
    }
    // A box's default button clicked, at the foot of its right side where the box lays it out (OK;
    // a question's Yes stands left of its No): the two desks' windows lie one over the other, and a
    // key would reach the desk whose window the program takes for its active one, which a loaded
    // desktop may not have made the box yet.
    enum class Button { Ok, Yes };
    void answer(const QString& box, Button button) {
        const QRect area = desktop_.clientArea(box);
        desktop_.click(box, {area.width() - (button == Button::Ok ? 50 : 137), area.height() - 22});
        EXPECT_TRUE(desktop_.waitUntilGone(box)) << desktop_.windowNames().join(u", ").toStdString();
    }
    // The same key sent to each window at the same moment, each by a process of its own, both
    // started together.
    void pressAtOnce(const std::array<QString, 2>& windows, const QString& key) {
        std::array<QProcess, 2> keys;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DISPLAY"_s, desktop_.display());
        for (QProcess& process : keys) process.setProcessEnvironment(environment);
        for (std::size_t n = 0; n < keys.size(); ++n) {
            keys[n].start(u"xdotool"_s, {u"key"_s, u"--window"_s, windows[n], key});
        }
        for (QProcess& process : keys) ASSERT_TRUE(process.waitForFinished(20000));
    }

    ambrel::testing::MariaDb server_;
    ambrel::e2e::Desktop desktop_{u"two-desks"_s};
    std::array<Desk, 2> desks_;
};

TEST_F(TwoDesksRoadTest, TwoCopiesOnOneServerBookTheSameItemAndOneOfThemHoldsIt) {
    Desk& a = desks_[0];
    Desk& b = desks_[1];
    start(a);
    start(b);
    scan(a, u"U1"_s, u"X1"_s);
    scan(b, u"U2"_s, u"X1"_s);
    desktop_.screenshot(u"both-waiting-in-due-back"_s);

    // Return in Due Back on both desks at the same moment.
    pressAtOnce({a.main, b.main}, u"Return"_s);

    // One booking written, and the other desk's refusal on screen.
    QStringList loans;
    EXPECT_TRUE(waitUntil([&] {
        loans = rows(init::logbase, u"userid"_s, u"curlist where itemid = 'X1'"_s);
        return loans.size() == 1 && (messageOf(a) || messageOf(b));
    })) << loans.join(u", ").toStdString();
    desktop_.screenshot(u"one-booked-one-refused"_s);

    // One holder: one loan, one log row, the item out to that user with nothing left in stock.
    ASSERT_EQ(loans.size(), 1) << loans.join(u", ").toStdString();
    const QString holder = loans.first();
    EXPECT_EQ(rows(init::logbase, u"status, userid"_s, u"log where itemid = 'X1'"_s), QStringList{u"OUT|"_s + holder});
    EXPECT_EQ(rows(init::itemsbase, u"itemfield7, itemfield12, itemfield29"_s, u"items where itemfield0 = 'X1'"_s),
              QStringList{u"OUT|"_s + holder + u"|0"_s});

    // The other desk shows its refusal over its main window.
    Desk& refused = holder == u"U1" ? b : a;
    const QString refusedUser = holder == u"U1" ? u"U2"_s : u"U1"_s;
    EXPECT_EQ(desktop_.windowNames((holder == u"U1" ? a : b).program.processId()), QStringList{kMain});
    const std::optional<QString> message = messageOf(refused);
    ASSERT_TRUE(message) << desktop_.windowNames(refused.program.processId()).join(u", ").toStdString();
    desktop_.activate(*message);
    desktop_.keys({u"Return"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*message));
    EXPECT_EQ(desktop_.windowNames(refused.program.processId()), QStringList{kMain});

    // Its next booking, another item for the same user, has a transaction number of its own,
    // although both desks' settings started at the same one.
    scan(refused, refusedUser, u"Y1"_s);
    desktop_.keys({u"Return"_s});
    EXPECT_TRUE(
        waitUntil([&] { return !rows(init::logbase, u"userid"_s, u"curlist where itemid = 'Y1'"_s).isEmpty(); }));
    desktop_.screenshot(u"refused-desk-books-another-item"_s);
    EXPECT_EQ(rows(init::logbase, u"userid"_s, u"curlist where itemid = 'Y1'"_s), QStringList{refusedUser});
    const QStringList numbers = rows(init::logbase, u"dispnum"_s, u"log order by dispnum"_s);
    ASSERT_EQ(numbers.size(), 2);
    EXPECT_NE(numbers.at(0), numbers.at(1));

    for (Desk* desk : {&a, &b}) {
        desktop_.activate(desk->main);
        desktop_.keys({u"ctrl+q"_s});
        ASSERT_TRUE(ambrel::e2e::hasEnded(desk->program, 60000)) << desktop_.windowNames().join(u", ").toStdString();
        EXPECT_EQ(desk->program.exitCode(), 0);
    }
}

// Both desks with Book Multiples ticked take item Z1, which U2 holds, back at the same moment: each
// for its own user, who holds none of it, with a quantity of 1. Both are asked about the holder as
// the plain page asks; both answer Yes at once. One desk books it in and ends U2's loan; the other
// decides again on the item as the first left it and says that it is in already: the rows on the
// server show one book-in and no loan.
TEST_F(TwoDesksRoadTest, TwoCopiesWithBookMultiplesTakeOneItemBackAndTheHoldersLoanEndsOnce) {
    execute(init::userbase, u"insert into users (userfield0, userfield2, userfield3) values ('U3', 'Kim', 'Park')"_s);
    execute(init::itemsbase,
            u"insert into items (itemfield0, itemfield1, itemfield7, itemfield12, itemfield29) values "
            u"('Z1', 'Ladder', 'OUT', 'U2', '0')"_s);
    execute(init::logbase,
            u"insert into curlist (itemid, userid, username, units) values ('Z1', 'U2', 'Ms Ann Lee', 1)"_s);
    Desk& a = desks_[0];
    Desk& b = desks_[1];
    for (Desk* desk : {&a, &b}) {
        start(*desk);
        tickBookMultiples(*desk);
    }
    for (const auto& [desk, user] : {std::pair{&a, u"U1"_s}, std::pair{&b, u"U3"_s}}) {
        scan(*desk, user, u"Z1"_s);
        desktop_.keys({u"ctrl+a"_s});
        desktop_.type(u"1"_s);
        desktop_.keys({u"Return"_s});
    }
    desktop_.screenshot(u"multiples-both-waiting-in-due-back"_s);

    // Return on both at once: both asked about the holder.
    pressAtOnce({a.main, b.main}, u"Return"_s);
    ASSERT_TRUE(waitUntil([&] { return messageOf(a) && messageOf(b); }))
        << desktop_.windowNames().join(u", ").toStdString();
    desktop_.screenshot(u"multiples-both-asked"_s);
    EXPECT_EQ(rows(init::logbase, u"status"_s, u"log where itemid = 'Z1'"_s), QStringList());

    // Yes on both at once: one books it in, the other is refused. A key that a loaded desktop lost
    // is given again: that desk then answers later, on the item as it read it all the same.
    const std::array<QString, 2> questions{*messageOf(a), *messageOf(b)};
    ambrel::e2e::Desktop::settle();
    pressAtOnce(questions, u"Return"_s);
    for (const QString& question : questions) {
        if (!desktop_.waitUntilGone(question)) answer(question, Button::Yes);
    }
    // One book-in on the server, and the other desk's refusal on screen: a box that stays (the busy
    // window of a booking held up by the other's comes and goes).
    QStringList in;
    EXPECT_TRUE(waitUntil([&] {
        in = rows(init::logbase, u"userid"_s, u"log where itemid = 'Z1' and status = 'IN'"_s);
        return in.size() == 1;
    })) << desktop_.windowNames().join(u", ").toStdString();
    ASSERT_EQ(in.size(), 1) << in.join(u", ").toStdString();
    const bool aWon = in.first() == u"U1";
    Desk& refused = aWon ? b : a;
    std::optional<QString> message;
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& [id, name] : othersOf(refused)) {
            if (!desktop_.isBusyWindow(id)) message = id;
        }
        return message.has_value();
    })) << desktop_.windowNames().join(u", ").toStdString();
    desktop_.screenshot(u"multiples-one-booked-one-refused"_s);
    EXPECT_TRUE(aWon || in.first() == u"U3") << in.first().toStdString();
    EXPECT_EQ(rows(init::logbase, u"userid"_s, u"curlist where itemid = 'Z1'"_s), QStringList());
    EXPECT_EQ(rows(init::itemsbase, u"itemfield7, itemfield12, itemfield29"_s, u"items where itemfield0 = 'Z1'"_s),
              QStringList{u"IN||1"_s});
    EXPECT_EQ(desktop_.windowNames((aWon ? a : b).program.processId()), QStringList{kMain});
    ASSERT_TRUE(message);
    // What the refused desk says, read from the screen.
    const QString said = desktop_.read(*message).simplified();
    EXPECT_TRUE(said.contains(u"already booked in"_s, Qt::CaseInsensitive)) << said.toStdString();
    answer(*message, Button::Ok);
    // Nothing more was written or told meanwhile.
    EXPECT_TRUE(nothingMoreComes({&a, &b})) << desktop_.windowNames().join(u", ").toStdString();
    desktop_.screenshot(u"multiples-refusal-read"_s);
    EXPECT_EQ(rows(init::logbase, u"status, userid"_s, u"log where itemid = 'Z1'"_s),
              QStringList{u"IN|"_s + in.first()});

    for (Desk* desk : {&a, &b}) {
        desktop_.activate(desk->main);
        desktop_.keys({u"ctrl+q"_s});
        const bool ended = ambrel::e2e::hasEnded(desk->program, 60000);
        if (!ended) desktop_.screenshot(u"multiples-quit-stopped"_s);
        ASSERT_TRUE(ended) << desktop_.windowNames().join(u", ").toStdString();
        EXPECT_EQ(desk->program.exitCode(), 0);
    }
}

// Two desks at work for twenty seconds on a database of an earlier version with 100,000 items, both
// started at the same moment: the substring index that a start makes fills in steps, both desks
// stepping it meanwhile (it is a fraction of the way when the trial ends). The first desk books items out, the second
// saves items that it opens from the search box, and half way the first imports a file that changes some items and adds
// others. No write is refused (no message stays on either desk but the import's end), every write is on the server, and
// the searches through the index find the scan's rows half way, at the end (the rows noted since then tested by the
// search itself), and once the notes are in the index.
TEST_F(TwoDesksRoadTest, TwoDesksSaveImportAndBookWhileTheIndexFillsAndIsKept) {
    constexpr int kTrialSeconds = 20;
    // As an earlier version left the database: no substring index. Taken away before the items go
    // in, so that its triggers do not index each of them on the way.
    const databaseutils::SubstringIndexNames index =
        databaseutils::substringIndexNames(*databaseutils::schemaTable(u"items")->substringIndex);
    for (const QString& trigger : index.noting) execute(init::itemsbase, u"drop trigger "_s + trigger);
    for (const QString& table : index.serverTables()) execute(init::itemsbase, u"drop table "_s + table);
    execute(init::itemsbase,
            u"insert into items (itemfield0, itemfield1, itemfield2, itemfield7, itemfield29) select concat('I', "
            "lpad(seq, 6, '0')), concat('Item ', lpad(seq, 6, '0'), ' of the trial'), concat('Make ', seq % 97), "
            "'IN', '1' from seq_1_to_100000"_s);
    execute(init::itemsbase,
            u"insert into items (itemfield0, itemfield1, itemfield7, itemfield29) select concat('B', lpad(seq, 3, "
            "'0')), 'Booked tool', 'IN', '1' from seq_1_to_99 union all select concat('Q', seq, 'Z'), 'To be saved', "
            "'IN', '1' from seq_1_to_99"_s);
    // Where the index's first filling stands, and the notes it has to take in, for the road's output.
    const auto progress = [&](const char* when) {
        std::printf(
            "%s: the index's first filling %s, %s rows noted\n", when,
            qPrintable(rows(init::itemsbase, u"if(filling, concat('at ', upto), 'done')"_s, index.status).join(u", ")),
            qPrintable(rows(init::itemsbase, u"count(*)"_s, index.noted).join(QString())));
        std::fflush(stdout);
    };

    Desk& a = desks_[0];
    Desk& b = desks_[1];
    startTogether({&a, &b});
    desktop_.screenshot(u"trial-started"_s);
    const auto noMessage = [&](const Desk& desk, const QString& step) {
        const std::optional<QString> message = lastingMessage(desk, step);
        EXPECT_FALSE(message) << step.toStdString() << ": " << message.value_or(QString()).toStdString();
    };
    const auto importHalfWay = [&] {
        QByteArray file;
        // Each row meets a step of the index's filling (the import handles its events between rows):
        // a hundred rows meet a hundred steps, far below what the index's notes hold.
        for (int n = 1; n <= 50; ++n) {
            file += u"I%1,Imported %2,Acme\r\nN%3,Imported New %2,Acme\r\n"_s.arg(n, 6, 10, QChar(u'0'))
                        .arg(n)
                        .arg(n, 4, 10, QChar(u'0'))
                        .toUtf8();
        }
        const QString path = QDir(a.home.path()).filePath(u"trial.csv"_s);
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(file);
        out.close();
        desktop_.activate(a.main);
        desktop_.keys({u"ctrl+m"_s});
        desktop_.click(a.main, kImport);
        desktop_.keys({u"Down"_s, u"Return"_s});  // Import Items
        desktop_.click(a.main, kChooseFile);
        std::optional<QString> chooser;
        ASSERT_TRUE(waitUntil([&] { return (chooser = messageOf(a)).has_value(); }, 20000));
        desktop_.type(path);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*chooser));
        desktop_.activate(a.main);
        desktop_.click(a.main, kStep1Next);
        desktop_.click(a.main, kStep2Next);
        desktop_.click(a.main, kRunImport);
        std::optional<QString> ended;
        EXPECT_TRUE(waitUntil([&] { return (ended = lastingMessage(a, u"trial-import-end"_s)).has_value(); }));
        EXPECT_EQ(rows(init::itemsbase, u"count(*)"_s, u"items where itemfield1 like 'Imported %'"_s),
                  QStringList{u"100"_s});
    };

    QElapsedTimer trial;
    trial.start();
    bool imported = false;
    int round = 0;
    while (trial.elapsed() < kTrialSeconds * 1000 && round < 99) {
        ++round;
        const QString booked = u"B%1"_s.arg(round, 3, 10, QChar(u'0'));
        scan(a, u"U1"_s, booked);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(waitUntil([&] {
            return !rows(init::logbase, u"userid"_s, u"curlist where itemid = '%1'"_s.arg(booked)).isEmpty();
        })) << booked.toStdString();
        noMessage(a, u"trial-booking-message"_s);

        const QString saved = u"Q%1Z"_s.arg(round);
        const QString text = u"Saved By B %1"_s.arg(round);
        desktop_.activate(b.main);
        desktop_.click(b.main, kSearchBox);
        desktop_.type(saved);
        desktop_.keys({u"Return"_s});
        ambrel::e2e::Desktop::settle();
        desktop_.click(b.main, kDescription);
        desktop_.keys({u"ctrl+a"_s});
        desktop_.type(text);
        if (round == 1) desktop_.screenshot(u"trial-item-typed-at-the-second-desk"_s);
        desktop_.keys({u"ctrl+m"_s});
        EXPECT_TRUE(waitUntil([&] {
            return rows(init::itemsbase, u"itemfield1"_s, u"items where itemfield0 = '%1'"_s.arg(saved)) ==
                   QStringList{text};
        })) << saved.toStdString();
        noMessage(b, u"trial-save-message"_s);

        if (round % 3 == 0) progress(qPrintable(u"After %1 s"_s.arg(trial.elapsed() / 1000)));
        if (!imported && trial.elapsed() > kTrialSeconds * 500) {
            desktop_.screenshot(u"trial-half-way"_s);
            progress("Half way");
            importHalfWay();
            imported = true;
            expectTheScansRows({u"Saved By B"_s, u"Imported New"_s, u"Item 00012"_s, u"ed 1"_s});
        }
    }
    desktop_.screenshot(u"trial-ended"_s);
    progress("At the trial's end");
    std::printf("%d bookings at the first desk and %d saves at the second, and an import of 100 rows\n", round, round);
    EXPECT_TRUE(imported);
    // Every booking and save is on the server.
    EXPECT_EQ(rows(init::logbase, u"count(*)"_s, u"curlist where userid = 'U1'"_s),
              QStringList{QString::number(round)});
    EXPECT_EQ(rows(init::itemsbase, u"count(*)"_s, u"items where itemfield1 like 'Saved By B %'"_s),
              QStringList{QString::number(round)});

    const QStringList texts = {u"Saved By B"_s, u"Imported"_s, u"Item 00012"_s, u"ed 1"_s, u"Make 77"_s};
    expectTheScansRows(texts);
    EXPECT_EQ(rows(init::itemsbase, u"count(*)"_s, index.status), QStringList{u"1"_s});
    // The rows noted since the first filling go in at the next start, or as a search meets many:
    // here by the steps themselves, and the searches find the same rows.
    {
        databaseutils::OpenDatabase db(init::itemsbase);
        const databaseutils::SchemaTable& items = *databaseutils::schemaTable(u"items");
        for (int step = 0; step < 100 && databaseutils::stepSubstringIndex(*db, items, 1000) !=
                                             databaseutils::SubstringIndexStep::Done;
             ++step) {
        }
    }
    progress("Once the noted rows were in");
    expectTheScansRows(texts);

    for (Desk* desk : {&a, &b}) {
        desktop_.activate(desk->main);
        desktop_.keys({u"ctrl+q"_s});
        ASSERT_TRUE(ambrel::e2e::hasEnded(desk->program, 60000)) << desktop_.windowNames().join(u", ").toStdString();
        EXPECT_EQ(desk->program.exitCode(), 0);
    }
}

// A desk that started while the server held no users or items: the other desk adds some since (here
// straight into the server). Its Book In-Out shows the booking page, without the first-record
// message, and going home writes no empty user or item.
TEST_F(TwoDesksRoadTest, ADeskThatStartedOnAnEmptyServerFindsTheRecordsAddedSince) {
    execute(init::userbase, u"delete from users"_s);
    execute(init::itemsbase, u"delete from items"_s);
    Desk& desk = desks_[0];
    start(desk);
    execute(init::userbase, u"insert into users (userfield0, userfield2, userfield3) values ('U9', 'Ann', 'Lee')"_s);
    execute(init::itemsbase, u"insert into items (itemfield0, itemfield1, itemfield7) values ('X9', 'Saw', 'IN')"_s);

    desktop_.activate(desk.main);
    desktop_.keys({u"ctrl+b"_s});
    // The first-record message would come as Book In-Out is handled.
    EXPECT_TRUE(nothingMoreComes({&desk})) << "the first-record message";
    desktop_.screenshot(u"empty-at-start-book-in-out"_s);
    const std::optional<QString> message = messageOf(desk);
    if (message) {
        desktop_.activate(*message);
        desktop_.keys({u"Return"_s});
    }
    desktop_.activate(desk.main);
    desktop_.keys({u"ctrl+m"_s});
    EXPECT_EQ(rows(init::userbase, u"userfield0"_s, u"users"_s).join(u' ').toStdString(), "U9");
    EXPECT_EQ(rows(init::itemsbase, u"itemfield0"_s, u"items"_s).join(u' ').toStdString(), "X9");

    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(desk.program, 60000)) << desktop_.windowNames().join(u", ").toStdString();
    EXPECT_EQ(desk.program.exitCode(), 0);
}

}  // namespace
