// Two desks on one MariaDB server: this program, driven as an operator drives it, and a second desk
// in a process of its own (tests/program/child) that edits the same item meanwhile. An edit made at
// either desk is never written over by the other desk's older copy of the page.
#include "program/ProgramFixture.h"

#include "app/App.h"
#include "app/Menu.h"
#include "core/Init.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "ui/main/RecordOpening.h"

#include <QApplication>
#include <QProcess>
#include <QTest>

#include <functional>
#include <optional>

namespace ambrel::program::test {
namespace {

using namespace Qt::StringLiterals;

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

    // The keys pressed where the operator's cursor is.
    static void press(QKeyCombination keys) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, keys.key(), keys.keyboardModifiers());
    }
    static void typeInto(platform::Control* field, const QString& text) {
        ASSERT_NE(field, nullptr);
        field->widget()->setFocus();
        QTest::keyClick(field->widget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field->widget(), text);
    }

    // The other desk opens the item, types the text into one field and leaves it; what it printed.
    QStringList otherDeskEdits(const QString& id, int column, const QString& text) {
        QProcess desk;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"AMBREL_DESK_USER"_s, server_->user());
        environment.insert(u"AMBREL_DESK_PASSWORD"_s, server_->password());
        desk.setProcessEnvironment(environment);
        desk.start(QStringLiteral(AMBREL_DESK_CHILD),
                   {server_->hostAndPort(), init::itemsbase, u"items"_s, id, QString::number(column), text});
        EXPECT_TRUE(desk.waitForFinished(60000));
        EXPECT_EQ(desk.exitCode(), 0) << desk.readAllStandardError().toStdString();
        return QString::fromUtf8(desk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Item columns as the server holds them, read by a connection of the test's own.
    QStringList stored(const QString& id, int column) {
        return server_->column(
            u"select itemfield%1 from `%2`.items where itemfield0 = ?"_s.arg(column).arg(init::itemsbase), {id});
    }

    // The Item Register, and the item opened from it as a double click on its row opens it.
    void openFromTheRegister(const QString& id) {
        press(Qt::CTRL | Qt::Key_I);
        platform::ListBox& list = window().ListBox1();
        for (int row = 0; row < list.rowCount(); ++row) {
            if (list.cell(row, 0) == id) list.setListIndex(row);
        }
        ASSERT_GE(list.listIndex(), 0);
        ui::ListBox1_DoubleClick(window());
        ASSERT_EQ(window().TabPanel1().value(), ui::MainWindow::ItemPage);
        ASSERT_EQ(window().Itemfield(0)->text(), id);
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

// Auto-capitalise on. This desk saves P5's description as typed while the cursor is still in it (or
// only loads it), the other desk then changes the description, and the cursor leaves the field here,
// which puts capitals on the page's copy. That is no change of the operator's: leaving after an
// edit of the make writes the make only, asks nothing and keeps the other desk's description.
TEST_F(TwoDeskTest, CapitalsThePagePutsOnAreNoEditOfTheOperators) {
    init::prefsdictionary.setValue(u"autocap"_s, true);
    ASSERT_TRUE(server_->exec(
        u"insert into `%1`.items (itemfield0, itemfield1, itemfield2, itemfield7) values ('P5', 'p5', 'acme', 'IN')"_s
            .arg(init::itemsbase)));
    init::numitems = 1;
    struct Road {
        const char* name;
        bool savedHere;  // with the Update button, the cursor left in the description
        QString stored;  // the description before the other desk's edit
    };
    const Road roads[] = {
        {"saved here as typed", true, u"p5"_s},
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
            ASSERT_EQ(stored(u"P5"_s, 1), QStringList{u"p5 from b"_s});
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

}  // namespace
}  // namespace ambrel::program::test
