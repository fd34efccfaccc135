// What the operator reads, read from the screen of the shipped program (tesseract): the welcome
// page of a first start, the location page's banner, the user page's loan list, the item's
// booking history and the location page's list of the items kept there whole (an item moved there
// and never booked with the date and time of its move), the camera settings
// with no camera, and a start on a server that holds none of the databases, told once with its
// cause. Screenshots go to build/pictures/words-*.png.
#include "Controls.h"
#include "RoadTest.h"
#include "ServerDatabases.h"

#include "data/TestBackends.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;
using ambrel::e2e::Desktop;

constexpr QPoint kCameraSettings{387, 61};                 // Webcam Import: PushButton5 "Settings"
constexpr QRect kUserLoans{460, 281 + kMenuBar, 409, 60};  // user page: ListBox4, its first rows
constexpr QRect kHistory{449, 282 + kMenuBar, 421, 60};    // item page: ListBox2, its first rows
constexpr QRect kKept{512, 292 + kMenuBar, 350, 60};       // location page: ListBox3, its first rows
// A date with its four-digit year, as the lists show one whole.
const QRegularExpression kWholeDate(u"\\b\\d{1,2}/\\d{1,2}/\\d{4}\\b"_s);
const QRegularExpression kTime(u"\\b\\d{2}:\\d{2}\\b"_s);

// The letters and digits that tesseract read, with its usual "l" for a capital I: a row of
// headings shown whole reads as their words run together.
QString squeezed(const QString& text) {
    QString letters;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) letters += c == u'l' ? u'I' : c;
    }
    return letters;
}

class WordsRoadTest : public ambrel::e2e::RoadTest {
protected:
    WordsRoadTest() : RoadTest(u"words"_s) {}

    // A record from its register's first row.
    void openFirst(const QString& main, const QString& shortcut) {
        desktop_.keys({shortcut});
        desktop_.xdotool({u"mousemove"_s, u"--window"_s, main, QString::number(kFirstRow.x()),
                          QString::number(kFirstRow.y()), u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
        Desktop::settle();
    }
    // The fields of the page that the shortcut opens typed in turn, `next` pressed between them.
    void fillIn(const QString& shortcut, const QStringList& texts, const QString& next) {
        desktop_.keys({shortcut});
        for (qsizetype n = 0; n < texts.size(); ++n) {
            if (n > 0) desktop_.keys({next});
            desktop_.type(texts.at(n));
        }
    }
    // The program's window of that title, once it is on screen and settled; its id.
    std::optional<QString> opened(const QString& title, int milliseconds = 20000) {
        const std::optional<QString> window = desktop_.waitForWindow(title, milliseconds, program_.processId());
        if (window) Desktop::settle();
        return window;
    }
    // What the window shows (in `area`, the whole window when empty), read from the screen, which
    // the step's screenshot keeps.
    QString shown(const QString& window, const QString& step, const QRect& area = {},
                  Desktop::Layout layout = Desktop::Layout::Page) {
        desktop_.screenshot(step);
        return desktop_.read(window, area, layout).simplified();
    }
};

TEST_F(WordsRoadTest, TheWelcomePageReadsAsWritten) {
    desktop_.start(program_, home_.path());
    const std::optional<QString> welcome = opened(u"Ambrel"_s, 60000);
    ASSERT_TRUE(welcome);
    const QString text = shown(*welcome, u"welcome"_s);
    EXPECT_TRUE(text.contains(u"Thank you for choosing Ambrel."_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\"Setup Ambrel\" to get started. Or click"_s)) << text.toStdString();
}

TEST_F(WordsRoadTest, TheBannerTheListsAndTheCameraSettingsTellTheirWhole) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    // A user holding an item.
    fillIn(u"ctrl+alt+n"_s, {u"U100"_s, u"Mr"_s}, u"Tab"_s);
    fillIn(u"ctrl+n"_s, {u"A100"_s, u"Drill"_s}, u"Tab"_s);
    fillIn(u"ctrl+b"_s, {u"U100"_s, u"A100"_s}, u"Return"_s);
    desktop_.keys({u"Return"_s, u"Return"_s});
    ASSERT_EQ(ambrel::e2e::queryDatabase(home_.path(), u"ambrellog"_s, u"select itemid from curlist"_s),
              QStringList{u"A100"_s});
    // An item that is never booked.
    fillIn(u"ctrl+n"_s, {u"A200"_s, u"Saw"_s}, u"Tab"_s);

    // With no location on file, Set Location makes the first one on its page, and says so.
    desktop_.keys({u"ctrl+2"_s});
    const std::optional<QString> first = waitForAnother(main, {}, 15000);
    ASSERT_TRUE(first);
    desktop_.activate(*first);
    desktop_.keys({u"Return"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*first));
    desktop_.activate(main);
    desktop_.type(u"L100"_s);
    // The Set Location page asks for the numbers of its own fields; the item is kept at L100.
    desktop_.keys({u"ctrl+2"_s});
    Desktop::settle();
    const QString banner = shown(main, u"set-location"_s, kBanner);
    EXPECT_TRUE(banner.contains(u"From The Location And Item"_s)) << banner.toStdString();
    for (const QString& item : {u"A100"_s, u"A200"_s}) {
        desktop_.type(u"L100"_s);
        desktop_.keys({u"Return"_s});
        desktop_.type(item);
        desktop_.keys({u"Return"_s});
        Desktop::settle();
    }
    ASSERT_EQ(
        ambrel::e2e::queryDatabase(home_.path(), u"ambrelitems"_s,
                                   u"select itemfield0 from items where itemfield35 = 'L100' order by itemfield0"_s),
        (QStringList{u"A100"_s, u"A200"_s}));

    // The user's loan, the item's history and the location's items: headings and dates whole.
    desktop_.keys({u"ctrl+m"_s});
    openFirst(main, u"ctrl+u"_s);
    const QString loans = shown(main, u"user-loans"_s, kUserLoans, Desktop::Layout::Block);
    EXPECT_TRUE(loans.contains(u"Transaction"_s) && !loans.contains(u"Transactio "_s)) << loans.toStdString();
    EXPECT_TRUE(loans.contains(kWholeDate)) << loans.toStdString();
    desktop_.keys({u"ctrl+m"_s});
    openFirst(main, u"ctrl+i"_s);
    const QString history = shown(main, u"item-history"_s, kHistory, Desktop::Layout::Block);
    EXPECT_TRUE(history.contains(kWholeDate)) << history.toStdString();
    desktop_.keys({u"ctrl+m"_s});
    openFirst(main, u"ctrl+l"_s);
    const QString kept = shown(main, u"location-items"_s, kKept, Desktop::Layout::Block);
    EXPECT_TRUE(squeezed(kept).contains(u"BookedTimeItemIDDescDueBackDispatchNote"_s)) << kept.toStdString();
    // A100's booking and due back, and the move of A200, which was never booked, with its time.
    EXPECT_EQ(kept.count(kWholeDate), 3) << kept.toStdString();
    EXPECT_EQ(kept.count(kTime), 2) << kept.toStdString();

    // The camera's settings with no camera say so.
    desktop_.keys({u"ctrl+m"_s});
    openFirst(main, u"ctrl+u"_s);
    desktop_.click(main, kUserPhotograph);
    const std::optional<QString> camera = opened(u"Webcam Import"_s);
    ASSERT_TRUE(camera);
    desktop_.click(*camera, kCameraSettings);
    const std::optional<QString> settings = opened(u"Camera Settings"_s);
    ASSERT_TRUE(settings);
    const QString told = shown(*settings, u"camera-settings"_s);
    EXPECT_TRUE(told.contains(u"No camera was found"_s)) << told.toStdString();
    desktop_.activate(*settings);
    desktop_.keys({u"Escape"_s});
}

// The connection settings name databases that the server does not hold: one message, which says
// so, and then the settings window's database page.
TEST_F(WordsRoadTest, AServerWithoutTheDatabasesIsToldOnceWithTheCause) {
    ambrel::testing::MariaDb server;
    const auto unique = [](const char* kind) { return ambrel::testing::uniqueDatabaseName(QString::fromLatin1(kind)); };
    ASSERT_NO_FATAL_FAILURE(ambrel::e2e::writeConnection(home_.path(),
                                                         {.host = server.hostAndPort(),
                                                          .items = unique("items"),
                                                          .users = unique("users"),
                                                          .log = unique("log"),
                                                          .disp = unique("disp"),
                                                          .loc = unique("loc")},
                                                         server));
    copyShippedFolders();
    desktop_.start(program_, home_.path());
    const std::optional<QString> main = desktop_.waitForWindow(kMain, 60000, program_.processId());
    ASSERT_TRUE(main);
    // Every message box of the start, read and answered; the settings window, which the start opens
    // after the getting-started page, stays.
    QStringList told;
    const Started started = meetTheStart([&](const QString& id, const QString&) {
        if (desktop_.placement(id).frame.width() > 700) return Met::Stays;
        told << shown(id, u"start-message"_s);
        desktop_.activate(id);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(id));
        return Met::Answered;
    });
    EXPECT_TRUE(started.over) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
    EXPECT_EQ(started.staying.size(), 1) << "the settings window";
    desktop_.screenshot(u"start-settings"_s);
    ASSERT_EQ(told.size(), 1) << told.join(u" | ").toStdString();
    EXPECT_TRUE(told.first().contains(u"cannot be reached"_s)) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(u"is not on the server"_s)) << told.first().toStdString();
}

}  // namespace
