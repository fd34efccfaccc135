// The thermal printer window driven headless: its lists and first values, the settings file's
// round trip of every value, a queue that no longer exists, broken settings files, the print, the
// test and sample labels, the keys and the options arrow; pictures of it to be looked at.

#include "core/Init.h"
#include "labels/LabelServices.h"
#include "labels/LabelTest.h"
#include "platform/Pictures.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/PrefsFolder.h"
#include "support/NeededControls.h"
#include "support/TestServices.h"
#include "thermal/PrintQueue.h"
#include "thermal/TestLabels.h"
#include "thermal/ThermalPrefs.h"
#include "ui/CaptionFit.h"
#include "ui/UiTestHelpers.h"
#include "ui/thermal/ComboBox.h"
#include "ui/thermal/ThermalWin.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QTest>

namespace ambrel::ui::test {
namespace {

using testing::LabelTest;

class ThermalWinTest : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        ASSERT_FALSE(testing::cupsServer().isEmpty());
        installThermalPrinting();
        init::preffolder();
        const platform::Result<QStringList> queues = thermal::printQueues();
        ASSERT_TRUE(queues.ok() && !queues->isEmpty()) << queues.reason().toStdString();
        firstQueue_ = queues->first();
    }
    void TearDown() override {
        delete platform::existingInstance<ThermalWin>();
        LabelTest::TearDown();
    }

    ThermalWin& window() { return platform::instance<ThermalWin>(); }
    ComboBox& list(const char* name) { return *window().control<ComboBox>(QString::fromLatin1(name)); }
    platform::Control& control(const char* name) { return *window().control(QString::fromLatin1(name)); }
    void push(const char* button) { window().control<platform::Button>(QString::fromLatin1(button))->push(); }
    bool open() const { return platform::existingInstance<ThermalWin>() != nullptr; }
    void reopen() {
        delete platform::existingInstance<ThermalWin>();
        std::ignore = window();
    }
    void writePrefs(const QByteArray& bytes) { writeFile(u"Preferences/ThermPrefs.prf"_qs, bytes); }
    // The values given from line 1 on, in the 30 lines of a file that the window wrote: line 6
    // empty, lines 20 and 25 "0", numbers on lines 15, 16, 28 and 29.
    static QStringList shaped(QStringList values) {
        values.resize(30);
        values[5].clear();
        values[19] = values[24] = u"0"_qs;
        for (const int line : {15, 16, 28, 29}) {
            if (values[line - 1].isEmpty()) values[line - 1] = u"0"_qs;
        }
        return values;
    }
    static QByteArray lines(const QStringList& values) { return values.join(u'\n').toUtf8() + '\n'; }
    QStringList prefs() { return thermal::readPrefs(readFile(u"Preferences/ThermPrefs.prf"_qs)); }
    QByteArray spool() { return readFile(u"Preferences/spool"_qs); }
    static QString picture(const char* name) {
        QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
        return QDir(QStringLiteral(AMBREL_PICTURE_FOLDER)).filePath(QString::fromLatin1(name));
    }

    // A label layout over two rows of a CSV file.
    void twoLabels() {
        writeFile(u"stock.csv"_qs, "A1\nA2\n");
        useLayout({u"<Label|T=0|L=0|A=1|D=1|W=76|H=52||"_qs + path(u"stock.csv"_qs) + u"|PW=76|PH=52||||>"_qs,
                   u"<Title=Shelf>"_qs, u"</Header>"_qs,
                   u"<Text|X=3|Y=3|W=70|H=6|Data=~0|Font=Arial|Size=12|Style=|Align=|Item=1>"_qs});
    }

    QString firstQueue_;
};

TEST_F(ThermalWinTest, EveryListWithItsRowsAndFirstChoice) {
    struct Case {
        const char* list;
        int rows;
        const char* first;
        const char* last;
        const char* chosen;
    } cases[] = {
        {"prspeed", 15, "1", "8", "3"},
        {"sensing", 3, "Plain Paper", "Mark", "Gap"},
        {"type", 3, "Direct Thermal", "Ignore", "Thermal Transfer"},
        {"cutter", 101, "0", "100", "0"},
        {"peeler", 101, "0", "100", "0"},
        {"density", 21, "0", "20", "13"},
        {"orientation", 2, "Normal", "Rotated", "Normal"},
        {"resolution", 7, "152.4", "406", "300"},
        {"DMsens", 2, "Continuous paper", "Edge sensing", "Edge sensing"},
        {"Gap", 10, "1", "10", "2"},
        {"logit", 2, "Printer", "Log ('Printlog')", "Printer"},
        {"speed", 17, "300", "460800", "115200"},
        {"bits", 4, "5", "8", "8"},
        {"parity", 3, "None", "Even", "None"},
        {"stop", 3, "1 Stop Bit", "2 Stop Bits", "1 Stop Bit"},
        {"make", 1, "Orvandel", "Orvandel", "Orvandel"},
        {"defaultfont", 36, "A", "9", ""},
        {"medadj", 61, "-30", "30", ""},
        {"Pauselength", 15, "0", "30", "0"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.list);
        ComboBox& box = list(row.list);
        ASSERT_EQ(box.rowCount(), row.rows);
        EXPECT_EQ(box.row(0), QString::fromLatin1(row.first));
        EXPECT_EQ(box.row(row.rows - 1), QString::fromLatin1(row.last));
        EXPECT_EQ(box.text(), QString::fromLatin1(row.chosen));
    }
    // The print queues the scheduler lists, the first chosen.
    EXPECT_EQ(list("port").text(), firstQueue_);
    EXPECT_TRUE(list("port").rowCount() >= 2);
    const parselabels::ThermalSettings settings = window().settings();
    EXPECT_EQ(settings.copies, u"1"_qs);
    EXPECT_EQ(settings.labelFrom, u"1"_qs);
    EXPECT_EQ(settings.labelTo, u"1"_qs);
    EXPECT_EQ(settings.width1, u"76"_qs);
    EXPECT_EQ(settings.FeedLength, u"52"_qs);
    EXPECT_EQ(settings.adjust, u"0"_qs);
    EXPECT_EQ(settings.gport, firstQueue_);
    EXPECT_EQ(window().serialLine().baud, 14);
    EXPECT_EQ(window().serialLine().bits, 3);
    // No settings file: the window's place from the screen; compact on its first page.
    EXPECT_GT(window().prefposx, 0);
    EXPECT_EQ(window().contentSize(), QSize(ThermalWin::kWidth, ThermalWin::kCompactHeight));
    EXPECT_EQ(window().control<platform::PagePanel>(u"TabPanel1")->value(), 0);
    EXPECT_TRUE(responder_.messages().isEmpty());
}

TEST_F(ThermalWinTest, EveryValueComesBackFromTheSettingsFile) {
    // Every list on another row than its first choice, typed values and fields.
    const std::pair<const char*, const char*> chosen[] = {
        {"prspeed", "7.5"},
        {"sensing", "Mark"},
        {"type", "Direct Thermal"},
        {"cutter", "5"},
        {"peeler", "12"},
        {"density", "20"},
        {"orientation", "Rotated"},
        {"resolution", "203"},
        {"DMsens", "Continuous paper"},
        {"Gap", "7"},
        {"logit", "Log ('Printlog')"},
        {"speed", "9600"},
        {"bits", "7"},
        {"parity", "Even"},
        {"stop", "2 Stop Bits"},
        {"defaultfont", "Q"},
        {"medadj", "-12"},
        {"Pauselength", "25"},
    };
    for (const auto& [name, value] : chosen) list(name).choose(QString::fromLatin1(value));
    EXPECT_EQ(window().serialLine().baud, 8);  // 9600 baud
    EXPECT_EQ(window().serialLine().bits, 2);
    control("width1").setText(u"101.5"_qs);
    control("FeedLength").setText(u"38"_qs);
    control("adjust").setText(u"-2.5"_qs);
    list("port").setText(u"AmbrelOffice"_qs);
    push("PushButton11");  // Close: saved
    ASSERT_FALSE(open());
    const QStringList written = prefs();
    ASSERT_EQ(written.size(), 30);
    EXPECT_EQ(written.at(0), u"AmbrelOffice"_qs);
    EXPECT_EQ(written.at(5), QString());
    EXPECT_EQ(written.at(19), u"0"_qs);
    EXPECT_EQ(written.at(24), u"0"_qs);
    EXPECT_EQ(written.at(29), u"101.5"_qs);

    reopen();
    for (const auto& [name, value] : chosen) EXPECT_EQ(list(name).text(), QString::fromLatin1(value)) << name;
    EXPECT_EQ(control("width1").text(), u"101.5"_qs);
    EXPECT_EQ(control("FeedLength").text(), u"38"_qs);
    EXPECT_EQ(control("adjust").text(), u"-2.5"_qs);
    EXPECT_EQ(list("port").text(), u"AmbrelOffice"_qs);
    EXPECT_EQ(window().serialLine().parity, 2);
    EXPECT_EQ(window().serialLine().stop, 2);
    EXPECT_TRUE(responder_.messages().isEmpty());
}

// A printer language has a code for each speed of the list and none for anything else: the box
// takes only those. A stored speed of no row (as a box that took typing wrote one) is told.
TEST_F(ThermalWinTest, ThePrintSpeedBoxTakesOnlyTheSpeedsOfItsList) {
    ComboBox& speed = list("prspeed");
    ASSERT_EQ(speed.text(), u"3"_qs);
    // 5 typed over the 3 it shows is the speed 5, never 35.
    QTest::keyClicks(speed.widget(), u"5"_qs);
    EXPECT_EQ(speed.text(), u"5"_qs);
    speed.setText(u"35"_qs);
    EXPECT_EQ(speed.text(), u"5"_qs);
    push("PushButton11");
    EXPECT_EQ(prefs().value(thermal::prefsLineOf(u"prspeed") - 1), u"5"_qs);

    QStringList stored = shaped({});
    stored[thermal::prefsLineOf(u"prspeed") - 1] = u"35"_qs;
    writePrefs(lines(stored));
    reopen();
    EXPECT_EQ(list("prspeed").text(), u"3"_qs);
    EXPECT_EQ(responder_.messages(),
              QStringList{u"The print speed \"35\" of the thermal printer settings is not one that the window "
                          u"offers; it is 3 until another is chosen."_qs});
}

TEST_F(ThermalWinTest, SettingsFilesOfEveryShapeGiveAWorkingWindow) {
    QStringList full = shaped({});
    full[0] = u"AmbrelOffice"_qs;
    full[6] = u"DataMax"_qs;  // a make the window does not offer
    full[11] = u"600"_qs;     // a typed resolution
    full[9] = u"99"_qs;       // a darkness of no row
    full[18] = u"40"_qs;
    full[29] = u"60"_qs;
    struct Case {
        const char* name;
        QByteArray bytes;
        QString port;
        QString resolution;
        QString width;
        QString density;
        bool told;  // the file is damaged, or a stored queue is one the system does not list
    } cases[] = {
        // Cut short, with no line that shows where the lines stand: told, and every setting keeps
        // the window's own.
        {"ten lines", lines(full.mid(0, 10)), firstQueue_, u"300"_qs, u"76"_qs, u"13"_qs, true},
        {"forty lines", lines(full + QStringList(10, u"x"_qs)), u"AmbrelOffice"_qs, u"600"_qs, u"60"_qs, u"99"_qs,
         true},
        {"CR LF", lines(full).replace("\n", "\r\n"), u"AmbrelOffice"_qs, u"600"_qs, u"60"_qs, u"99"_qs, false},
        // An empty first line leaves the queue the window shows.
        {"an empty first line", lines(shaped({})), firstQueue_, u"300"_qs, QString(), u"13"_qs, false},
        // Nothing of it is taken: the window keeps its own.
        {"not a settings file", "\xff\xfe garbage", firstQueue_, u"300"_qs, u"76"_qs, u"13"_qs, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        responder_.clear();
        writePrefs(row.bytes);
        reopen();
        EXPECT_EQ(list("port").text(), row.port);
        EXPECT_EQ(list("make").text(), u"Orvandel"_qs);
        EXPECT_EQ(list("resolution").text(), row.resolution);
        EXPECT_EQ(control("width1").text(), row.width);
        EXPECT_EQ(list("density").text(), row.density);
        // Nothing was sent on opening; only damage or a queue the system does not list is remarked on.
        EXPECT_EQ(responder_.messages().size(), row.told ? 1 : 0) << responder_.messages().join(u'|').toStdString();
    }
}

TEST_F(ThermalWinTest, AQueueThatIsGoneStaysStoredAndThePrintSaysSo) {
    QStringList gone = shaped({u"Gone \u00c9tiquettes"_qs});
    gone[18] = u"52"_qs;  // the label's length and width, as the window has them
    gone[29] = u"76"_qs;
    writePrefs(lines(gone));
    std::ignore = window();
    EXPECT_EQ(list("port").text(), u"Gone \u00c9tiquettes"_qs);
    EXPECT_EQ(list("port").listIndex(), -1);
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().contains(u"\"Gone \u00c9tiquettes\""_qs));
    // The test label goes to no other queue: lpr refuses it, and the window says so.
    responder_.clear();
    push("testconnect");
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().startsWith(
        u"The labels could not be sent to the print queue \"Gone \u00c9tiquettes\"."_qs));
    EXPECT_EQ(spool(), thermal::testLabel(u"Orvandel"_qs).value().join());
    // The print tells, saves and closes; the stored queue is still the one saved.
    twoLabels();
    responder_.clear();
    push("PushButton10");
    EXPECT_FALSE(open());
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().first().contains(u"Exit code 1"_qs)) << qPrintable(responder_.messages().first());
    EXPECT_EQ(prefs().first(), u"Gone \u00c9tiquettes"_qs);
}

TEST_F(ThermalWinTest, PrintSendsTheLayoutAndTheLogTakesItInstead) {
    twoLabels();
    // Return in the copies field prints; a digit goes into the field.
    control("copies").setText(u"3"_qs);
    window().control(u"labelnum"_qs, 1)->setText(u"2"_qs);
    EXPECT_FALSE(window().copies_KeyDown(u"4"_qs));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, u"\r"_qs);
    QApplication::sendEvent(control("copies").widget(), &enter);
    EXPECT_FALSE(open());
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'|').toStdString();
    const QByteArray printed = spool();
    EXPECT_EQ(printed.count("^L\r"), 2);      // labels 1 to 2
    EXPECT_EQ(printed.count("E\r~P2\r"), 2);  // three copies of each
    EXPECT_EQ(prefs().size(), 30);

    // "Send to" the log: every command goes there, nothing to a queue, the spool stays.
    list("logit").choose(u"Log ('Printlog')"_qs);
    window().control(u"labelnum"_qs, 1)->setText(u"2"_qs);
    push("PushButton10");
    EXPECT_TRUE(responder_.messages().isEmpty());
    EXPECT_EQ(readFile(u"Printlog"_qs), QByteArray(printed).replace("~P2\r", ""));  // one copy a label now
    EXPECT_EQ(spool(), printed);

    // The test label in log mode says so and writes nothing.
    list("logit").choose(u"Log ('Printlog')"_qs);
    const QByteArray logged = readFile(u"Printlog"_qs);
    push("testconnect");
    EXPECT_EQ(responder_.messages(), QStringList{u"Orvandel Thermal Spooler is set to print to log  ('Printlog')"_qs});
    EXPECT_EQ(readFile(u"Printlog"_qs), logged);
}

// The print asks the operator before labels go out with characters the printer would print as "?";
// No sends nothing and says nothing more.
TEST_F(ThermalWinTest, PrintAsksBeforeCharactersThePrinterCannotTakeGoOut) {
    writeFile(u"stock.csv"_qs, u"A1\nZo\u00eb \u20ac\n"_qs.toUtf8());
    useLayout({u"<Label|T=0|L=0|A=1|D=1|W=76|H=52||"_qs + path(u"stock.csv"_qs) + u"|PW=76|PH=52||||>"_qs,
               u"</Header>"_qs, u"<Text|X=3|Y=3|W=70|H=6|Data=~0|Font=Arial|Size=12|Style=|Align=|Item=1>"_qs});
    window().control(u"labelnum"_qs, 1)->setText(u"2"_qs);
    responder_.answerNo();
    push("PushButton10");
    EXPECT_FALSE(open());
    EXPECT_EQ(responder_.questions(),
              QStringList{u"The thermal printer's language EZ cannot send these characters; they would print as "
                          u"\"?\":\nLabel 2: \u20ac\nPrint the labels all the same?"_qs});
    EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'|').toStdString();
    EXPECT_TRUE(spool().contains("Zo\xEB ?")) << spool().toHex().toStdString();

    // Sent to the print log: No leaves it as it was, Yes appends the labels.
    writeFile(u"Printlog"_qs, "earlier\r");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        list("logit").choose(u"Log ('Printlog')"_qs);
        window().control(u"labelnum"_qs, 1)->setText(u"2"_qs);
        yes ? responder_.answerYes() : responder_.answerNo();
        push("PushButton10");
        EXPECT_EQ(readFile(u"Printlog"_qs).startsWith("earlier\r"), true);
        EXPECT_EQ(readFile(u"Printlog"_qs).contains("Zo\xEB ?"), yes);
    }
}

TEST_F(ThermalWinTest, TestAndSampleLabelsEachMakeASpoolAndSendIt) {
    struct Case {
        const char* button;
        QByteArrayList commands;
    } cases[] = {
        {"testconnect", thermal::testLabel(u"Orvandel"_qs).value()},
        {"PushButton8",
         thermal::barcodeLabel(window().settings(), u"+J003A04102310020010"_qs, u"+$5916300Q"_qs, u"1"_qs)},
        {"PushButton4", thermal::dplSampleOne()},
        {"PushButton5", thermal::dplSampleTwo()},
        {"PushButton6", thermal::dplSampleHeader()},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.button);
        push(row.button);
        EXPECT_EQ(spool(), row.commands.join());
        EXPECT_TRUE(responder_.messages().isEmpty()) << responder_.messages().join(u'|').toStdString();
    }
}

TEST_F(ThermalWinTest, TheOptionsOpenAndCloseAndAreLookedAt) {
    ThermalWin& shown = window();
    shown.show();
    ASSERT_TRUE(platform::grabToPng(shown, picture("thermal-window-compact.png")).ok());
    QWidget& arrow = *control("PopupArrow2").widget();
    click(arrow, 5, 5);
    EXPECT_EQ(shown.contentSize().height(), ThermalWin::kExpandedHeight);
    list("port").setText(u"AmbrelLabels"_qs);
    // Every caption and every row of the lists it shows can be read whole.
    EXPECT_EQ(textsThatDoNotFit(shownControls(shown)), QStringList());
    list("type").setText(u"Thermal Transfer"_qs);
    list("DMsens").setText(u"Continuous paper"_qs);
    ASSERT_TRUE(platform::grabToPng(shown, picture("thermal-window-options.png")).ok());
    const QImage options(picture("thermal-window-options.png"));
    EXPECT_EQ(options.height(), ThermalWin::kExpandedHeight);
    push("PushButton2");  // the hidden way to the label page
    EXPECT_EQ(control("PushButton2").text(), u"Setup Layer"_qs);
    ASSERT_TRUE(platform::grabToPng(shown, picture("thermal-window-label-page.png")).ok());
    push("PushButton2");
    click(arrow, 5, 5);
    EXPECT_EQ(shown.contentSize().height(), ThermalWin::kCompactHeight);
    click(*control("PopupArrow1").widget(), 5, 5);
    EXPECT_EQ(shown.contentSize().height(), ThermalWin::kCompactHeight);
    // "Save Settings" saves and goes back to the compact window.
    click(arrow, 5, 5);
    push("PushButton9");
    EXPECT_EQ(shown.contentSize().height(), ThermalWin::kCompactHeight);
    EXPECT_EQ(prefs().size(), 30);
    // Any other make typed turns back into the one offered.
    list("make").setText(u"Zebra"_qs);
    EXPECT_EQ(list("make").text(), u"Orvandel"_qs);
}

TEST_F(ThermalWinTest, TheCanvasLaidOutBeyondTheRightEdgeStandsAtTheLeftEdgeOnceMade) {
    platform::Control& canvas = control("Canvas22");
    EXPECT_EQ(QRect(canvas.left(), canvas.top(), canvas.width(), canvas.height()), QRect(0, 2, 16, 16));
    // Its own handler does the move, whatever moved it since.
    canvas.setLeft(405);
    window().Canvas22_Open();
    EXPECT_EQ(QRect(canvas.left(), canvas.top(), canvas.width(), canvas.height()), QRect(0, 2, 16, 16));
}

TEST_F(ThermalWinTest, EveryControlItsHandlersNeedIsInTheRowsOfItsWindow) {
    testing::expectNeededControlsExist(window(), {{"src/ui/thermal/ThermalWin.cpp", ""}});
    // The settings are read through the option table's names, not written ones.
    for (const thermal::SettingControl& row : thermal::settingControls()) {
        const platform::Control* found =
            row.index < 0 ? window().control(row.control) : window().control(row.control, row.index);
        EXPECT_NE(found, nullptr) << row.control.toString().toStdString() << " " << row.index;
    }
}

}  // namespace
}  // namespace ambrel::ui::test
