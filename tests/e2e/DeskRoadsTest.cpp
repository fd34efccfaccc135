// The desk's mends as an operator meets them on the real program: the import's end messages (a
// clean file, one with a quote that is never closed, the same file again), an edit on the item page
// kept on the way to Import Items with a longer description replaced within its field's limit, the
// loan period that is no number of days refused by name, the deposit pages' own hints, the reader
// window opening where it opened first, and damaged settings files told at the start and never
// written back misread. Each step leaves a screenshot in build/pictures/desk-*.png.
#include "Controls.h"
#include "RoadTest.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

const QString kMain = u"Orvandel Ambrel"_s;
constexpr QPoint kImportMenu{618, 45 + kMenuBar};  // main window: the navigation bar's Box2 6 "Import"
constexpr QPoint kModel{160, 221 + kMenuBar};      // item page: Itemfield 3
constexpr QPoint kLoanPeriod{370, 98};             // settings window, booking defaults: mainprefs 0
constexpr QPoint kReaderClose{549, 532};           // reader window: Box2 0 "Close"

QByteArray noise(int bytes, quint32 seed) {
    QRandomGenerator random(seed);
    QByteArray out(bytes, '\0');
    for (char& byte : out) byte = char(random.bounded(256));
    return out;
}

class DeskRoadsTest : public ambrel::e2e::RoadTest {
protected:
    DeskRoadsTest() : RoadTest(u"desk"_s) {}

    // The message that an action brings up (not a busy window that comes and goes before it),
    // looked at and answered with Return; its picture's step.
    std::optional<QString> lookAtTheMessage(const QString& main, const QString& step, const QStringList& known = {}) {
        const std::optional<QString> message = waitForMessage(main, known);
        if (!message) return std::nullopt;
        desktop_.settle(*message);
        desktop_.screenshot(step);
        desktop_.activate(*message);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*message));
        desktop_.activate(main);
        return message;
    }
    // A file imported as items from home, through to its end message.
    void importItems(const QString& main, const QString& name, const QByteArray& bytes, const QString& step) {
        write(name, bytes);
        ASSERT_TRUE(toTheImportsLastStep(main, file(name)));
        desktop_.click(main, kRunImport);
        ASSERT_TRUE(lookAtTheMessage(main, step)) << "no end message: " << step.toStdString();
    }
};

// Three imports, each with its end message on screen; then the first item's description, longer
// than its field's 50 characters, replaced by 86 typed ones, and its Model typed anew: leaving the
// page for Import Items keeps both, the description within its limit.
TEST_F(DeskRoadsTest, TheImportsMessagesAndAnEditKeptOnTheWayToTheImport) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    const QString description =
        u"Heavy Duty Cordless Hammer Drill With Two Batteries, Charger And Depth Gauge In A Case"_s;
    ASSERT_EQ(description.size(), 86);
    const QByteArray clean = (u"L1,\""_s + description + u"\",Acme\r\n"_s).toUtf8();
    importItems(main, u"clean.csv"_s, clean, u"import-clean"_s);
    // The quote of Q2's description is never closed: Q2 alone is not imported.
    importItems(main, u"open.csv"_s, "Q1,\"Drill\",Acme\r\nQ2,\"Saw,Acme\r\nQ3,\"Hammer\",Acme\r\nQ4,Ladder,Acme\r\n",
                u"import-open-quote"_s);
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select itemfield0, itemfield1 from items order by itemfield0"_s),
              (QStringList{u"L1|"_s + description, u"Q1|Drill"_s, u"Q3|Hammer"_s, u"Q4|Ladder"_s}));
    importItems(main, u"clean.csv"_s, clean, u"import-unchanged"_s);

    desktop_.keys({u"ctrl+i"_s});
    desktop_.xdotool({u"mousemove"_s, u"--window"_s, main, QString::number(kFirstRow.x()),
                      QString::number(kFirstRow.y()), u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
    ambrel::e2e::Desktop::settle();
    desktop_.click(main, kDescription);
    desktop_.keys({u"ctrl+a"_s});
    desktop_.type(QString(86, u'x'));
    desktop_.click(main, kModel);
    desktop_.keys({u"ctrl+a"_s});
    desktop_.type(u"Edited Model"_s);
    desktop_.screenshot(u"item-edited"_s);
    desktop_.click(main, kImportMenu);
    desktop_.keys({u"Down"_s, u"Return"_s});  // Import Items
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"import-page"_s);
    // The first letter capitalised as the field is left, as the settings ask.
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select itemfield1, itemfield3 from items where itemfield0 = 'L1'"_s)
                  .join(u'\n')
                  .toStdString(),
              (u"X"_s + QString(49, u'x') + u"|Edited Model"_s).toStdString());
    quit();
}

// A loan period that is no number of days is refused by name and the settings window stays; the
// deposit pages tell their own use; the reader window opens where it opened the first time.
TEST_F(DeskRoadsTest, TheLoanPeriodTheDepositPagesAndTheReaderWindow) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    const std::optional<QString> settings = openSettings(main);
    ASSERT_TRUE(settings);
    desktop_.click(*settings, kDefaultSettings);
    desktop_.click(*settings, kLoanPeriod);
    desktop_.keys({u"ctrl+a"_s});
    desktop_.type(u"30fd00::/120"_s);
    desktop_.click(*settings, kSettingsOK);
    ASSERT_TRUE(lookAtTheMessage(main, u"loan-period-refused"_s, {*settings}));
    EXPECT_TRUE(desktop_.windowNames(program_.processId()).size() >= 2) << "the settings window stays";
    desktop_.activate(*settings);
    desktop_.click(*settings, kLoanPeriod);
    desktop_.keys({u"ctrl+a"_s});
    desktop_.type(u"21"_s);
    desktop_.click(*settings, kSettingsOK);
    ASSERT_TRUE(desktop_.waitUntilGone(*settings));

    // Book In/Out's menu: Withdraw deposit for Users, then Add deposit for Users.
    for (const auto& [downs, step] : {std::pair{10, u"withdraw-deposit"_s}, std::pair{11, u"add-deposit"_s}}) {
        desktop_.activate(main);
        desktop_.click(main, kBookingMenu);
        desktop_.keys(QStringList(downs, u"Down"_s) + QStringList{u"Return"_s});
        ambrel::e2e::Desktop::settle();
        desktop_.screenshot(step);
    }

    // The reader window from the Import menu, twice: the second time where it stood the first.
    std::optional<QRect> first;
    for (const QString& step : {u"reader-first"_s, u"reader-second"_s}) {
        desktop_.keys({u"ctrl+m"_s});
        desktop_.click(main, kImport);
        // Import Items, Import Users, Import Locations, Import from Mobile, Export to Mobile,
        // Import from Mobile Reader.
        desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        const std::optional<QString> reader = waitForAnother(main);
        ASSERT_TRUE(reader);
        ambrel::e2e::Desktop::settle();
        desktop_.screenshot(step);
        const QRect placed = desktop_.placement(*reader).frame;
        EXPECT_GT(placed.x() + placed.y(), 0) << "at the screen's corner";
        if (first) {
            EXPECT_EQ(placed, *first);
        } else {
            first = placed;
        }
        desktop_.click(*reader, kReaderClose);
        ASSERT_TRUE(desktop_.waitUntilGone(*reader));
    }
    quit();
    // The loan period kept is the number typed.
    EXPECT_EQ(settingsRecords(read(u"Preferences/AMPrefs.prf"_s)).value(62), QByteArray("21"));
}

// The main settings file cut to half with 200 random bytes after it, and the thermal printer's cut
// inside a line with random bytes after it: each is told when it is read and kept beside as it was,
// and what is written in its place holds only what could be read or a default.
TEST_F(DeskRoadsTest, DamagedSettingsFilesAreToldKeptBesideAndNotWrittenBackMisread) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    quit();
    const QList<QByteArray> defaults = settingsRecords(read(u"Preferences/AMPrefs.prf"_s));
    ASSERT_EQ(defaults.size(), 162);
    // Settings of the operator's own: the backup folder and the first location captions.
    QList<QByteArray> own = defaults;
    own[85] = "Our Backups";
    own[93] = "Bay Code";
    own[94] = "Bay Name";
    QByteArray whole;
    for (const QByteArray& record : own) whole.append(char(record.size())).append(record);
    const QByteArray damaged = whole.left(whole.size() / 2) + noise(200, 76);
    write(u"Preferences/AMPrefs.prf"_s, damaged);
    QByteArray thermal;
    for (int line = 1; line <= 30; ++line) {
        // No queue on line 1: the window keeps its own, and tells nothing of it.
        thermal += line == 1 || line == 6     ? QByteArray()
                   : line == 20 || line == 25 ? QByteArray("0")
                                              : QByteArray::number(line);
        thermal += '\n';
    }
    const QByteArray thermalDamaged = thermal.left(thermal.size() / 2) + noise(100, 8);
    write(u"Preferences/ThermPrefs.prf"_s, thermalDamaged);

    // The start: the settings file's message (before the main window shows), and the
    // getting-started page that its defaults offer.
    desktop_.start(program_, home_.path());
    bool told = false;
    const Started started = meetTheStart([&](const QString& id, const QString&) {
        // Listed is not yet drawn (the splash that it covers can still be seen where it stands):
        // the settings' message is pictured once its words are on screen.
        desktop_.settle(id);
        if (!told) {
            EXPECT_TRUE(ambrel::e2e::waitUntil(
                [&] { return desktop_.read(id).simplified().contains(u"take their defaults"_s); }, 30000))
                << desktop_.read(id).toStdString();
        }
        desktop_.screenshot(told ? u"start-message"_s : u"settings-damaged"_s);
        desktop_.activate(id);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(id));
        told = true;
        return Met::Answered;
    });
    EXPECT_TRUE(started.over);
    const std::optional<QString> again = started.main.isEmpty() ? std::nullopt : std::optional<QString>(started.main);
    ASSERT_TRUE(again) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
    EXPECT_TRUE(told) << "no message at the start";
    EXPECT_EQ(read(u"Preferences/AMPrefs.prf.damaged"_s), damaged);
    const QList<QByteArray> written = settingsRecords(read(u"Preferences/AMPrefs.prf"_s));
    ASSERT_EQ(written.size(), 162);
    for (int n = 0; n < 162; ++n) {
        EXPECT_TRUE(written[n] == own[n] || written[n] == defaults[n])
            << "record " << n + 1 << " holds " << written[n].toStdString();
    }

    // The thermal printer window, from the reports page and the File menu: its file is told.
    desktop_.activate(*again);
    desktop_.keys({u"ctrl+r"_s});
    desktop_.click(*again, kFileMenu);
    desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
    ASSERT_TRUE(lookAtTheMessage(*again, u"thermal-settings-damaged"_s));
    const std::optional<QString> window =
        desktop_.waitForWindow(u"Orvandel Thermal Printing"_s, 30000, program_.processId());
    ASSERT_TRUE(window);
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"thermal-window"_s);
    desktop_.activate(*window);
    desktop_.click(*window, kThermalClose);
    ASSERT_TRUE(desktop_.waitUntilGone(*window));
    EXPECT_EQ(read(u"Preferences/ThermPrefs.prf.damaged"_s), thermalDamaged);
    EXPECT_EQ(read(u"Preferences/ThermPrefs.prf"_s).count('\n'), 30);
    quit();
}

}  // namespace
