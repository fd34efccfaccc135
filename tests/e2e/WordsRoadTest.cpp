// What the operator reads, read from the screen of the shipped program (tesseract): the welcome
// page of a first start, the location page's banner, the user page's loan list and the item's
// booking history whole, the camera settings with no camera, and a start on a server that holds
// none of the databases, told once with its cause. Screenshots go to build/pictures/words-*.png.
#include "Controls.h"
#include "RoadTest.h"

#include "data/TestBackends.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

constexpr QPoint kCameraSettings{387, 61};                 // Webcam Import: PushButton5 "Settings"
constexpr QRect kBanner{668, 107 + kMenuBar, 237, 165};    // booking page: Canvas10 1
constexpr QRect kUserLoans{460, 281 + kMenuBar, 409, 60};  // user page: ListBox4, its first rows
constexpr QRect kHistory{449, 282 + kMenuBar, 421, 60};    // item page: ListBox2, its first rows
// A date with its four-digit year, as the lists show one whole.
const QRegularExpression kWholeDate(u"\\b\\d{1,2}/\\d{1,2}/\\d{4}\\b"_s);

class WordsRoadTest : public ambrel::e2e::RoadTest {
protected:
    WordsRoadTest() : RoadTest(u"words"_s) {}

    // A record from its register's first row.
    void openFirst(const QString& main, const QString& shortcut) {
        desktop_.keys({shortcut});
        desktop_.xdotool({u"mousemove"_s, u"--window"_s, main, QString::number(kFirstRow.x()),
                          QString::number(kFirstRow.y()), u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
        ambrel::e2e::Desktop::settle();
    }
};

TEST_F(WordsRoadTest, TheWelcomePageReadsAsWritten) {
    desktop_.start(program_, home_.path());
    const std::optional<QString> welcome = desktop_.waitForWindow(u"Ambrel"_s, 60000, program_.processId());
    ASSERT_TRUE(welcome);
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"welcome"_s);
    const QString text = desktop_.read(*welcome).simplified();
    EXPECT_TRUE(text.contains(u"Thank you for choosing Ambrel."_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\"Setup Ambrel\" to get started. Or click"_s)) << text.toStdString();
}

TEST_F(WordsRoadTest, TheBannerTheListsAndTheCameraSettingsTellTheirWhole) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    // A user holding an item.
    desktop_.keys({u"ctrl+alt+n"_s});
    desktop_.type(u"U100"_s);
    desktop_.keys({u"Tab"_s});
    desktop_.type(u"Mr"_s);
    desktop_.keys({u"ctrl+n"_s});
    desktop_.type(u"A100"_s);
    desktop_.keys({u"Tab"_s});
    desktop_.type(u"Drill"_s);
    desktop_.keys({u"ctrl+b"_s});
    desktop_.type(u"U100"_s);
    desktop_.keys({u"Return"_s});
    desktop_.type(u"A100"_s);
    desktop_.keys({u"Return"_s, u"Return"_s});
    ASSERT_EQ(ambrel::e2e::queryDatabase(home_.path(), u"ambrellog"_s, u"select itemid from curlist"_s),
              QStringList{u"A100"_s});

    // The location page asks for the numbers of its own fields.
    desktop_.keys({u"ctrl+2"_s});
    // With no location on file, one is made first on its page, and the page says so; then again.
    if (const std::optional<QString> made = waitForAnother(main, {}, 15000)) {
        desktop_.activate(*made);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*made));
        desktop_.activate(main);
        desktop_.keys({u"ctrl+2"_s});
    }
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"set-location"_s);
    const QString banner = desktop_.read(main, kBanner).simplified();
    EXPECT_TRUE(banner.contains(u"From The Location And Item"_s)) << banner.toStdString();

    // The user's loan and the item's history: headings and dates whole.
    desktop_.keys({u"ctrl+m"_s});
    openFirst(main, u"ctrl+u"_s);
    desktop_.screenshot(u"user-loans"_s);
    const QString loans = desktop_.read(main, kUserLoans).simplified();
    EXPECT_TRUE(loans.contains(u"Transaction"_s) && !loans.contains(u"Transactio "_s)) << loans.toStdString();
    EXPECT_TRUE(loans.contains(kWholeDate)) << loans.toStdString();
    desktop_.keys({u"ctrl+m"_s});
    openFirst(main, u"ctrl+i"_s);
    desktop_.screenshot(u"item-history"_s);
    const QString history = desktop_.read(main, kHistory).simplified();
    EXPECT_TRUE(history.contains(kWholeDate)) << history.toStdString();

    // The camera's settings with no camera say so.
    desktop_.keys({u"ctrl+m"_s});
    openFirst(main, u"ctrl+u"_s);
    desktop_.click(main, kUserPhotograph);
    const std::optional<QString> camera = desktop_.waitForWindow(u"Webcam Import"_s, 20000, program_.processId());
    ASSERT_TRUE(camera);
    ambrel::e2e::Desktop::settle();
    desktop_.click(*camera, kCameraSettings);
    const std::optional<QString> settings = desktop_.waitForWindow(u"Camera Settings"_s, 20000, program_.processId());
    ASSERT_TRUE(settings);
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"camera-settings"_s);
    const QString told = desktop_.read(*settings).simplified();
    EXPECT_TRUE(told.contains(u"No camera was found"_s)) << told.toStdString();
    desktop_.activate(*settings);
    desktop_.keys({u"Escape"_s});
}

// The connection settings name databases that the server does not hold: one message, which says
// so, and then the settings window's database page.
TEST_F(WordsRoadTest, AServerWithoutTheDatabasesIsToldOnceWithTheCause) {
    ambrel::testing::MariaDb server;
    const QString preferences = QDir(home_.path()).filePath(u"Preferences"_s);
    ASSERT_TRUE(QDir().mkpath(preferences));
    QStringList names;
    for (const char* name : {"items", "users", "log", "disp", "loc"}) {
        names << ambrel::testing::uniqueDatabaseName(QString::fromLatin1(name));
    }
    const QStringList connection = {server.hostAndPort(),
                                    u"1"_s,
                                    QString(),
                                    names[0],
                                    names[1],
                                    names[2],
                                    names[3],
                                    names[1],
                                    names[2],
                                    names[0],
                                    names[4],
                                    names[4],
                                    QString(),
                                    u"0"_s};
    for (const auto& [file, lines] : {std::pair{u"AMdbase.prf"_s, connection},
                                      std::pair{u"AMdbasep.prf"_s, QStringList{server.user(), server.password()}}}) {
        QFile out(QDir(preferences).filePath(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write((lines.join(u'\n') + u'\n').toUtf8());
    }
    desktop_.start(program_, home_.path());
    const std::optional<QString> main = desktop_.waitForWindow(kMain, 60000, program_.processId());
    ASSERT_TRUE(main);
    // Every message box that comes within a while, read and answered; the settings window stays.
    QStringList told;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        for (const auto& [id, name] : others(*main)) {
            if (name == u"Getting Started" || desktop_.placement(id).frame.width() > 700) continue;
            ambrel::e2e::Desktop::settle();
            desktop_.screenshot(u"start-message"_s);
            told << desktop_.read(id).simplified();
            desktop_.activate(id);
            desktop_.keys({u"Return"_s});
            EXPECT_TRUE(desktop_.waitUntilGone(id));
        }
        QThread::msleep(500);
    }
    desktop_.screenshot(u"start-settings"_s);
    ASSERT_EQ(told.size(), 1) << told.join(u" | ").toStdString();
    EXPECT_TRUE(told.first().contains(u"cannot be reached"_s)) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(u"is not on the server"_s)) << told.first().toStdString();
}

}  // namespace
