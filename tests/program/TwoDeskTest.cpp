// Two desks on one MariaDB server: this program, driven as an operator drives it, and a second desk
// in a process of its own (tests/program/child) that edits the same item meanwhile. An edit made at
// either desk is never written over by the other desk's older copy of the page.
#include "program/ProgramFixture.h"

#include "app/App.h"
#include "app/Menu.h"
#include "core/Init.h"
#include "data/schema/RecordKinds.h"
#include "import/RecordImport.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "ui/details/LookupServer.h"
#include "ui/main/RecordOpening.h"

#include <QApplication>
#include <QProcess>
#include <QSet>
#include <QTest>

#include <functional>
#include <optional>

namespace ambrel::program::test {
namespace {

using namespace Qt::StringLiterals;
using datastore::RecordKind;

const QString kOtherDesksEdit = u"Saw 5 checked by A"_s;

class TwoDeskTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        if (HasFatalFailure()) return;
        startOnMariaDb();
        if (HasFatalFailure()) return;
        // A user on file, so that the booking page is the booking page and not a first user's.
        ASSERT_TRUE(server_->exec(
            u"insert into `%1`.users (userfield0, userfield3) values ('U1', 'Khan')"_s.arg(init::userbase)));
        init::numusers = 1;
        window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    }

    // The other desk opens the record, types the text into one field and leaves it; what it printed.
    QStringList otherDeskEdits(const QString& id, int column, const QString& text,
                               const datastore::RecordKindRow& kind = datastore::recordKind(RecordKind::Item)) {
        QProcess desk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"AMBREL_DESK_USER"_s, server_->user());
        environment.insert(u"AMBREL_DESK_PASSWORD"_s, server_->password());
        desk.setProcessEnvironment(environment);
        desk.start(QStringLiteral(AMBREL_DESK_CHILD),
                   {server_->hostAndPort(), *kind.database, kind.table, id, QString::number(column), text});
        EXPECT_TRUE(desk.waitForFinished(60000));
        EXPECT_EQ(desk.exitCode(), 0) << desk.readAllStandardError().toStdString();
        return QString::fromUtf8(desk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Item columns as the server holds them, read by a connection of the test's own.
    QStringList stored(const QString& id, int column) {
        return stored(datastore::recordKind(RecordKind::Item), id, column);
    }
    QStringList stored(const datastore::RecordKindRow& kind, const QString& id, int column) {
        return server_->column(u"select %1 from `%2`.%3 where %4 = ?"_s.arg(kind.columnName(column), *kind.database,
                                                                            kind.table, kind.key()),
                               {id});
    }
};

// The road: desk B makes Y5 "Saw 5" and leaves it (Ctrl+N, Ctrl+B); desk A changes its
// description; B's register and B's quitting write nothing, since B changed nothing since.
TEST_F(TwoDeskTest, AnItemMadeAtOneDeskIsNotWrittenAgainOverAnotherDesksEdit) {
    press(Qt::CTRL | Qt::Key_N);
    ASSERT_EQ(window().TabPanel1().value(), ui::MainWindow::ItemPage);
    typeInto(window().Itemfield(0), u"Y5"_s);
    typeInto(window().Itemfield(1), u"Saw 5"_s);
    press(Qt::CTRL | Qt::Key_B);
    ASSERT_EQ(stored(u"Y5"_s, 1), QStringList{u"Saw 5"_s});

    EXPECT_EQ(otherDeskEdits(u"Y5"_s, 1, kOtherDesksEdit).value(0), u"saved"_s);
    ASSERT_EQ(stored(u"Y5"_s, 1), QStringList{kOtherDesksEdit});

    press(Qt::CTRL | Qt::Key_I);
    EXPECT_EQ(stored(u"Y5"_s, 1), QStringList{kOtherDesksEdit});
    try {
        app::Menu::item(u"fileQuit")->trigger();
    } catch (const platform::QuitRequest&) {
    }
    EXPECT_TRUE(platform::quitRequested());
    platform::resetQuitForTests();
    EXPECT_EQ(stored(u"Y5"_s, 1), QStringList{kOtherDesksEdit});
    EXPECT_TRUE(responder_.prompts().empty()) << responder_.messages().join(u'\n').toStdString();
}

// Both desks have Y5 open; the other desk saves a new description first. Leaving the page here
// writes only what was typed here: another field goes in unasked, the same field only after the
// operator is asked, and a No takes the other desk's text onto the page.
TEST_F(TwoDeskTest, AFieldBothDesksChangedIsWrittenOverOnlyWhenTheOperatorSaysSo) {
    ASSERT_TRUE(server_->exec(
        u"insert into `%1`.items (itemfield0, itemfield1, itemfield2, itemfield7) values ('Y5', 'Saw 5', 'Acme', 'IN')"_s
            .arg(init::itemsbase)));
    init::numitems = 1;
    const QString asked =
        u"This record was changed elsewhere while it was open here: \"Saw 5\" is now \"Saw 5 checked by A\". Are you "
        "sure you wish to overwrite it with your changes"_s;
    struct Road {
        const char* name;
        int field;
        QString typed;  // with the capitals the field puts on it
        std::optional<platform::Answer> answer;
        QString description;  // stored afterwards
        QString make;
        QString pageShows;  // in the description field afterwards
    };
    const Road roads[] = {
        {"another field typed here", 2, u"Bosch"_s, std::nullopt, kOtherDesksEdit, u"Bosch"_s, u"Saw 5"_s},
        {"the same field, No", 1, u"Saw 5 Sharpened"_s, platform::Answer::No, kOtherDesksEdit, u"Acme"_s,
         kOtherDesksEdit},
        {"the same field, Yes", 1, u"Saw 5 Sharpened"_s, platform::Answer::Yes, u"Saw 5 Sharpened"_s, u"Acme"_s,
         u"Saw 5 Sharpened"_s},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(
            server_->exec(u"update `%1`.items set itemfield1 = 'Saw 5', itemfield2 = 'Acme'"_s.arg(init::itemsbase)));
        responder_.clear();
        openFromTheRegister(u"Y5"_s);
        typeInto(window().Itemfield(road.field), road.typed);
        EXPECT_EQ(otherDeskEdits(u"Y5"_s, 1, kOtherDesksEdit).value(0), u"saved"_s);
        if (road.answer) responder_.answer(*road.answer);

        press(Qt::CTRL | Qt::Key_B);
        EXPECT_EQ(responder_.questions(), road.answer ? QStringList{asked} : QStringList());
        EXPECT_EQ(stored(u"Y5"_s, 1), QStringList{road.description});
        EXPECT_EQ(stored(u"Y5"_s, 2), QStringList{road.make});
        // The field puts capitals on what it shows when the cursor leaves it.
        EXPECT_TRUE(platform::sameText(window().Itemfield(1)->text(), road.pageShows))
            << window().Itemfield(1)->text().toStdString();
        EXPECT_NE(window().TabPanel1().value(), ui::MainWindow::ItemPage);
    }
}

// Auto-capitalise on. This desk saves P5's description while the cursor is still in it, which
// gives it its capitals (or only loads it), the other desk then changes the description, and the
// cursor leaves the field here, which puts capitals on the page's copy. That is no change of the
// operator's: leaving after an edit of the make writes the make only, asks nothing and keeps the
// other desk's description.
TEST_F(TwoDeskTest, CapitalsThePagePutsOnAreNoEditOfTheOperators) {
    init::prefsdictionary.setValue(u"autocap"_s, true);
    ASSERT_TRUE(server_->exec(
        u"insert into `%1`.items (itemfield0, itemfield1, itemfield2, itemfield7) values ('P5', 'p5', 'acme', 'IN')"_s
            .arg(init::itemsbase)));
    init::numitems = 1;
    struct Road {
        const char* name;
        bool savedHere;  // with the Update button, the cursor still in the description
        QString stored;  // the description before the other desk's edit
    };
    const Road roads[] = {
        {"saved here with its capitals", true, u"p5"_s},
        {"loaded as stored", false, u"p5 from b"_s},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        ASSERT_TRUE(server_->exec(u"update `%1`.items set itemfield1 = ?, itemfield2 = 'acme'"_s.arg(init::itemsbase),
                                  {road.stored}));
        responder_.clear();
        openFromTheRegister(u"P5"_s);
        if (road.savedHere) {
            typeInto(window().Itemfield(1), u"p5 from b"_s);
            ProgramFixture::press(u"Box4", 15);
            ASSERT_EQ(stored(u"P5"_s, 1), QStringList{u"P5 From B"_s});
        } else {
            window().Itemfield(1)->widget()->setFocus();
        }
        ASSERT_EQ(QApplication::focusWidget(), window().Itemfield(1)->widget());

        EXPECT_EQ(otherDeskEdits(u"P5"_s, 1, u"P5 Checked By A"_s).value(0), u"saved"_s);
        typeInto(window().Itemfield(2), u"Bosch"_s);
        EXPECT_EQ(window().Itemfield(1)->text(), u"P5 From B");
        press(Qt::CTRL | Qt::Key_B);

        EXPECT_TRUE(responder_.questions().isEmpty()) << responder_.questions().join(u'\n').toStdString();
        EXPECT_EQ(stored(u"P5"_s, 1), QStringList{u"P5 Checked By A"_s});
        EXPECT_EQ(stored(u"P5"_s, 2), QStringList{u"Bosch"_s});
        EXPECT_NE(window().TabPanel1().value(), ui::MainWindow::ItemPage);
    }
}

// A text as long as its column reaches a record page (by an import, from the other desk, by the
// internet lookup into a new item) in a field whose limit is shorter: the operator deletes a letter
// inside it and types it again, and leaving the page stores the text whole. The table holds every
// field of the record pages whose limit is shorter than its column as the server made it.
TEST_F(TwoDeskTest, ATextAsLongAsItsColumnIsStoredWholeAfterAnEditInsideIt) {
    struct Field {
        const char* name;
        RecordKind kind;
        int column;
        int importRow;       // the import map's row that feeds the column
        const char* lookup;  // the lookup reply's key, or nullptr
        int registerCommand;
    };
    const Field fields[] = {
        {"item description", RecordKind::Item, 1, 1, "Title:", 3},
        {"item make", RecordKind::Item, 2, 2, "Author:", 3},
        {"item model", RecordKind::Item, 3, 3, "Publisher:", 3},
        {"item colour", RecordKind::Item, 4, 4, "Media:", 3},
        {"item serial number", RecordKind::Item, 5, 5, nullptr, 3},  // the price, whose copy goes to column 31
        {"item purchase date", RecordKind::Item, 6, 6, "Publish date:", 3},
        {"item notes", RecordKind::Item, 36, 8, "Tracks:", 3},
        {"user street", RecordKind::User, 9, 7, nullptr, 5},
        {"location street", RecordKind::Location, 9, 9, nullptr, 12},
    };

    // The columns' widths as the server reports them, and the page's fields against them.
    const auto width = [this](const datastore::RecordKindRow& kind, int column) {
        return server_
            ->column(
                u"select character_maximum_length from information_schema.columns where table_schema = ? and "
                "table_name = ? and column_name = ?"_s,
                {*kind.database, kind.table, kind.columnName(column)})
            .value(0)
            .toInt();
    };
    const auto field = [this](const datastore::RecordKindRow& kind, int column) {
        return window().control<platform::EditField>(kind.fields, kind.field(column));
    };
    QSet<QString> shorter;
    for (const RecordKind kind : {RecordKind::Item, RecordKind::User, RecordKind::Location}) {
        const datastore::RecordKindRow& row = datastore::recordKind(kind);
        for (int column = 0; column < row.names.size(); ++column) {
            const platform::EditField* shown = field(row, column);
            if (shown != nullptr && shown->visible() && shown->limitText() > 0 &&
                shown->limitText() < width(row, column))
                shorter.insert(row.table + u' ' + QString::number(column));
        }
    }
    QSet<QString> listed;
    for (const Field& f : fields) listed.insert(datastore::recordKind(f.kind).table + u' ' + QString::number(f.column));
    EXPECT_EQ(listed, shorter);

    init::prefsdictionary.setValue(u"autollookup"_s, true);
    init::prefsdictionary.setValue(u"ilookupfield"_s, 0);
    init::prefsdictionary.setValue(u"timeout"_s, 5);
    QString reply;
    testing::LookupServer service([&reply](const testing::LookupServer::Request&) {
        return testing::LookupServer::Response{.body = reply.toUtf8()};
    });
    init::prefsdictionary.setValue(u"lookupservice"_s, service.address());

    enum class Arrival { Import, OtherDesk, Lookup };
    int round = 0;
    qsizetype lookups = 0;
    for (const Field& f : fields) {
        const datastore::RecordKindRow& kind = datastore::recordKind(f.kind);
        // Words with their capitals, as auto-capitalise leaves them, as long as the column.
        const int length = width(kind, f.column);
        QString text = u"Long Text "_s.repeated(length / 10 + 1).left(length - 1) + u'x';
        for (const Arrival arrival : {Arrival::Import, Arrival::OtherDesk, Arrival::Lookup}) {
            if (arrival == Arrival::Lookup && f.lookup == nullptr) continue;
            const QString id = u"R%1"_s.arg(++round);
            SCOPED_TRACE(std::string(f.name) + " " + id.toStdString());
            responder_.clear();
            switch (arrival) {
                case Arrival::Import: {
                    writeFile(u"long.csv"_s, (id + u",\""_s + text + u"\"\r\n"_s).toUtf8());
                    QStringList sources(f.importRow + 1);
                    sources[0] = u"1"_s;
                    sources[f.importRow] = u"2"_s;
                    const importstuff::ImportReport imported = importstuff::dbimport2(
                        {.table = kind.table, .path = path(u"long.csv"_s)},
                        {.columnMap = [sources] { return importstuff::ColumnMap{.sources = sources}; }});
                    ASSERT_EQ(imported.inserted, 1) << imported.summary(u"import"_s).toStdString();
                    break;
                }
                case Arrival::OtherDesk:
                    ASSERT_TRUE(server_->exec(
                        u"insert into `%1`.%2 (%3) values (?)"_s.arg(*kind.database, kind.table, kind.key()), {id}));
                    ASSERT_EQ(otherDeskEdits(id, f.column, text, kind).value(0), u"saved"_s);
                    break;
                case Arrival::Lookup: {
                    // The author comes back surname first: one word gains ", ".
                    const QString value = f.column == 2 ? u"A"_s + u"b"_s.repeated(length - 3) : text;
                    reply = u"Title: Ladder<BR>"_s.repeated(f.column == 1 ? 0 : 1) + QString::fromLatin1(f.lookup) +
                            u" "_s + value + u"<BR>"_s;
                    QTest::keyClick(&window(), Qt::Key_N, Qt::ControlModifier);
                    typeInto(window().Itemfield(0), id);
                    press(Qt::Key_Return);
                    ASSERT_EQ(service.requests().size(), ++lookups);
                    // The lookup's busy window took the activation; the operator is back in the main window.
                    window().activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
                    break;
                }
            }
            if (arrival != Arrival::Lookup) {
                window().dobuttons(f.registerCommand);
                platform::ListBox& list = window().ListBox1();
                for (int row = 0; row < list.rowCount(); ++row) {
                    if (list.cell(row, 0) == id) list.setListIndex(row);
                }
                ASSERT_GE(list.listIndex(), 0);
                ui::ListBox1_DoubleClick(window());
            }
            platform::EditField* shown = field(kind, f.column);
            ASSERT_NE(shown, nullptr);
            const QString given = shown->text();
            ASSERT_GE(given.size(), length - 2);
            ASSERT_GT(given.size(), shown->limitText());

            // A letter inside deleted and typed again, then the page left.
            shown->widget()->setFocus();
            const int inside = shown->limitText() / 2;
            shown->setSelection(inside, 0);
            const QString letter = given.mid(inside - 1, 1);
            QTest::keyClick(shown->widget(), Qt::Key_Backspace);
            QTest::keyClicks(shown->widget(), letter);
            EXPECT_EQ(shown->text(), given);
            press(Qt::CTRL | Qt::Key_M);
            EXPECT_EQ(stored(kind, id, f.column), QStringList{given});
            EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'\n').toStdString();
        }
    }
}

// This desk started while the server held no users, items or locations; the other desk has added
// some since. Book Items Out and the registers find them, say nothing and write no empty record;
// a table that the other desk has emptied meanwhile gets its first record as before.
TEST_F(TwoDeskTest, TheFirstRecordCheckAsksTheServerAtThatMoment) {
    ASSERT_TRUE(server_->exec(u"delete from `%1`.users"_s.arg(init::userbase)));
    init::numusers = init::numitems = init::numlocations = 0;
    ASSERT_TRUE(server_->exec(u"insert into `%1`.users (userfield0) values ('U7')"_s.arg(init::userbase)));
    ASSERT_TRUE(
        server_->exec(u"insert into `%1`.items (itemfield0, itemfield7) values ('I7', 'IN')"_s.arg(init::itemsbase)));
    ASSERT_TRUE(server_->exec(u"insert into `%1`.locations (locfield0) values ('L7')"_s.arg(init::locbase)));

    struct Road {
        const char* name;
        std::function<void()> go;
        int page;
    };
    const Road roads[] = {
        {"Book Items Out", [] { press(Qt::CTRL | Qt::Key_B); }, ui::MainWindow::BookingPage},
        {"the item register", [] { press(Qt::CTRL | Qt::Key_I); }, ui::MainWindow::RecordListPage},
        {"the user register", [] { press(Qt::CTRL | Qt::Key_U); }, ui::MainWindow::RecordListPage},
        {"the location register", [this] { window().dobuttons(12); }, ui::MainWindow::RecordListPage},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        responder_.clear();
        road.go();
        EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'\n').toStdString();
        EXPECT_EQ(window().TabPanel1().value(), road.page);
        press(Qt::CTRL | Qt::Key_M);
    }
    const auto keys = [this](const datastore::RecordKindRow& kind) {
        return server_->column(u"select %1 from `%2`.%3"_s.arg(kind.key(), *kind.database, kind.table));
    };
    EXPECT_EQ(keys(datastore::recordKind(RecordKind::User)), QStringList{u"U7"_s});
    EXPECT_EQ(keys(datastore::recordKind(RecordKind::Item)), QStringList{u"I7"_s});
    EXPECT_EQ(keys(datastore::recordKind(RecordKind::Location)), QStringList{u"L7"_s});
    EXPECT_EQ(init::numusers, 1);

    ASSERT_TRUE(server_->exec(u"delete from `%1`.locations"_s.arg(init::locbase)));
    responder_.clear();
    window().dobuttons(12);
    EXPECT_EQ(responder_.messages().value(0).left(18), u"You don't have any");
    EXPECT_EQ(window().TabPanel1().value(), ui::MainWindow::LocationPage);
}

}  // namespace
}  // namespace ambrel::program::test
