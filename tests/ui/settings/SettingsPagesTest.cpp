// The actions of the other pages: the organisation logo, the sharing switches, the handheld reader
// and its ports, the header picture, the internet connection check and the import buttons.
#include "ui/settings/SettingsFixture.h"

#include "core/Init.h"
#include "net/ServerSocket.h"
#include "platform/Pictures.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "prefs/SettingNames.h"
#include "prefs/SettingsHooks.h"
#include "prefs/SettingsRecords.h"
#include "ui/CaptionFit.h"
#include "ui/UiTestHelpers.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/HandheldPorts.h"
#include "ui/settings/SettingsBindings.h"
#include "ui/settings/SettingsCalls.h"
#include "ui/settings/Showprefs.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTcpServer>

#include <algorithm>

namespace ambrel::ui::test {
namespace {

using SettingsPagesTest = SettingsFixture;

// Whether anything but white is drawn inside the rectangle.
bool hasInk(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white)) return true;
        }
    }
    return false;
}

QString savePicture(const QString& file, QSize size, QColor colour) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    EXPECT_TRUE(platform::savePicture(picture, file, "PNG").ok());
    return file;
}

// Every caption and every row of the lists can be read whole in its box, and the lists widened for
// that cover no other control shown with them.
TEST_F(SettingsPagesTest, CaptionsAndListRowsFitTheirBoxes) {
    showprefs(DefaultSettingsTopic);
    EXPECT_EQ(textsThatDoNotFit(window().controls()), QStringList());

    QList<const platform::Control*> shown;
    for (const platform::Control* control : window().controls()) {
        if (control->kind() != u"PagePanel" && control->widget()->isVisible()) shown.append(control);
    }
    QStringList covered;
    for (qsizetype a = 0; a < shown.size(); ++a) {
        for (qsizetype b = a + 1; b < shown.size(); ++b) {
            if (shown[a]->bounds().intersects(shown[b]->bounds()))
                covered << QStringLiteral("%1(%2) %3(%4)")
                               .arg(shown[a]->name())
                               .arg(shown[a]->index())
                               .arg(shown[b]->name())
                               .arg(shown[b]->index());
        }
    }
    EXPECT_EQ(covered, QStringList());
}

// A damaged settings file's message names each setting of a page by its caption there (a caption's
// first line, or a row's caption with its column's, "Next Item Serial Number (Prefix)"): the names
// are kept beside the window's own captions, which the settings library cannot read.
TEST_F(SettingsPagesTest, TheNamesOfADamagedFilesSettingsAreTheWindowsCaptions) {
    QStringList captions;
    for (const platform::Control* control : window().controls()) captions << control->text().simplified();
    const auto shown = [&captions](const QString& name) {
        return std::any_of(captions.cbegin(), captions.cend(),
                           [&name](const QString& caption) { return caption.startsWith(name); });
    };
    static const QRegularExpression withColumn(QStringLiteral("^(.*) \\((.*)\\)$"));
    QStringList missing;
    for (const init::SettingsRecord& row : init::settingsRecords()) {
        for (const QString& line : init::settingNames({&row})) {
            const qsizetype colon = line.indexOf(u": ");
            if (colon < 0 || line.startsWith(u"The main window's own")) continue;
            const QString name = line.mid(colon + 2);
            const QRegularExpressionMatch column = withColumn.match(name);
            if (!shown(name) &&
                !(column.hasMatch() && captions.contains(column.captured(1)) && captions.contains(column.captured(2))))
                missing << line;
        }
    }
    EXPECT_EQ(missing, QStringList());
}

// The logo box: chosen by a click below read-only access, stretched over the box, taken off by
// "Remove" while its path stays, and loaded again from the path at the next opening.
TEST_F(SettingsPagesTest, TheOrganisationLogoIsChosenShownAndRemoved) {
    const QString wide = savePicture(path(QStringLiteral("wide.png")), {400, 100}, Qt::red);
    showprefs(OrganisationTopic);
    settings& w = window();
    platform::Canvas& box = w.Canvas1();
    // Without a logo the box asks for one.
    const QImage empty = platform::grabImage(box);
    EXPECT_EQ(empty.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_TRUE(hasInk(empty, {40, 12, 155, 32}));

    responder_.choosePath(wide);
    click(*box.widget(), 20, 20);
    EXPECT_EQ(w.CompanyInfo(20).text(), wide);
    EXPECT_EQ(w.logopicture.size(), QSize(400, 400));
    EXPECT_EQ(platform::grabImage(box).pixelColor(117, 200), QColor(Qt::red));

    press(11);
    EXPECT_TRUE(w.logopicture.isNull());
    EXPECT_EQ(w.CompanyInfo(20).text(), wide);
    press(1);
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("companyinfo(20)")), wide);
    EXPECT_EQ(window().logopicture.size(), QSize(400, 100));

    // A file that is no picture: the message, no logo, its path kept.
    writeFile(QStringLiteral("notes.txt"), "text");
    responder_.choosePath(path(QStringLiteral("notes.txt")));
    click(*window().Canvas1().widget(), 20, 20);
    EXPECT_EQ(responder_.messages(), QStringList{QStringLiteral("This format is not supported")});
    EXPECT_TRUE(window().logopicture.isNull());
    EXPECT_EQ(window().CompanyInfo(20).text(), path(QStringLiteral("notes.txt")));
}

TEST_F(SettingsPagesTest, AReadOnlyOperatorCannotChooseALogo) {
    init::userlevel = init::UserLevel::ReadOnly;
    showprefs(OrganisationTopic);
    click(*window().Canvas1().widget(), 20, 20);
    EXPECT_TRUE(responder_.prompts().empty());
    // Only the frame: no prompt to add a picture.
    const QImage box = platform::grabImage(window().Canvas1());
    EXPECT_EQ(box.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_FALSE(hasInk(box, box.rect().adjusted(1, 1, -2, -2)));
}

// A tick starts a sharing server at once and an untick stops it; a server that cannot listen is
// reported and its box unticked; leaving without saving keeps the server and the setting as they are.
TEST_F(SettingsPagesTest, TheSharingSwitchesStartAndStopTheServersAtOnce) {
    MainWindow& records = mainWindow();
    showprefs(InternetTopic);
    platform::CheckBox& share = window().checkBox(u"CheckBox11");
    share.setValue(true);
    EXPECT_TRUE(records.mServerSocket2().isListening());
    EXPECT_FALSE(records.mserversocket().isListening());
    share.setValue(false);
    EXPECT_FALSE(records.mServerSocket2().isListening());
    share.setValue(true);
    press(0);
    EXPECT_TRUE(records.mServerSocket2().isListening());
    EXPECT_FALSE(init::prefsdictionary.boolean(QStringLiteral("enableipshare")));

    // A port that another program holds.
    QTcpServer other;
    ASSERT_TRUE(other.listen(QHostAddress::Any));
    records.mserversocket().port = other.serverPort();
    showprefs(InternetTopic);
    window().checkBox(u"CheckBox10").setValue(true);
    EXPECT_FALSE(records.mserversocket().isListening());
    EXPECT_FALSE(window().checkBox(u"CheckBox10").value());
    ASSERT_EQ(responder_.messages().size(), 1);
    EXPECT_TRUE(responder_.messages().front().startsWith(
        QStringLiteral("The web booking server cannot listen on port %1: ").arg(other.serverPort())));
}

// Beside the IP Sharing box, the addresses allowed to use the share: the lines under the field say
// who may as it stands (each entry with the network it allows), in red while an entry cannot be
// read (the share then serves this machine only), and OK stores what was typed.
TEST_F(SettingsPagesTest, TheIpShareAllowedAddressesSayWhoMayUseTheShare) {
    const QString key = QStringLiteral("ipshareallowed");
    init::prefsdictionary.setValue(key, QStringLiteral("192.168.1.0/24, 192.168.1.300"));
    showprefs(InternetTopic);
    platform::EditField& allowed = window().field(u"ipshareallowed");
    const platform::Control& status = *window().control(u"ipsharestatus");
    EXPECT_EQ(allowed.text(), QStringLiteral("192.168.1.0/24, 192.168.1.300"));
    EXPECT_EQ(status.text(),
              QStringLiteral("\"192.168.1.300\" is no address or network: only this machine can use IP Sharing."));
    EXPECT_EQ(status.textColor(), QColor(Qt::red));
    EXPECT_EQ(textsThatDoNotFit(window().controls()), QStringList());
    const QString folder = QStringLiteral(AMBREL_PICTURE_FOLDER);
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(platform::grabToPng(window(), folder + QStringLiteral("/settings-ipshare-unreadable.png")).ok());

    allowed.setText(QString());
    EXPECT_EQ(
        status.text(),
        QStringLiteral("Blank: this machine only. Separate addresses and networks (192.168.1.0/24) with commas."));
    EXPECT_EQ(status.textColor(), QColor(Qt::black));
    // Each entry with the network it lets in: "::/96" is no IPv4 network.
    type(allowed, QStringLiteral("192.168.1.7/24, ::/96, ::ffff:10.0.0.0/104"));
    EXPECT_EQ(status.text(),
              QStringLiteral("This machine, and:\n192.168.1.7/24 \u2192 IPv4 192.168.1.0/24\n"
                             "::/96 \u2192 IPv6 ::/96 only\n::ffff:10.0.0.0/104 \u2192 IPv4 10.0.0.0/8"));
    EXPECT_EQ(textsThatDoNotFit(window().controls()), QStringList());
    ASSERT_TRUE(platform::grabToPng(window(), folder + QStringLiteral("/settings-ipshare-entries.png")).ok());
    press(1);
    EXPECT_EQ(init::prefsdictionary.text(key), QStringLiteral("192.168.1.7/24, ::/96, ::ffff:10.0.0.0/104"));
    EXPECT_TRUE(responder_.messages().isEmpty());
}

// A saved setting that is on starts its server when the window loads it; a start alone does not.
TEST_F(SettingsPagesTest, OpeningTheWindowStartsTheServersThatAreOn) {
    init::prefsdictionary.setValue(QStringLiteral("enablewebshare"), true);
    EXPECT_FALSE(mainWindow().mserversocket().isListening());
    showprefs(DefaultSettingsTopic);
    EXPECT_TRUE(mainWindow().mserversocket().isListening());
    press(0);
    showprefs(DefaultSettingsTopic);
    EXPECT_TRUE(mainWindow().mserversocket().isListening());
    EXPECT_FALSE(mainWindow().mServerSocket2().isListening());
}

TEST_F(SettingsPagesTest, TheReaderTypeShowsThePortOfTheReaderThatNeedsOne) {
    int connections = 0;
    init::settingsHooks().downloadquenby = [&connections] { ++connections; };
    QStringList ports;
    for (int i = 0; i < 12; ++i) ports << QStringLiteral("ttyS%1").arg(i);
    handheld::setSerialPortNamesForTests(ports);
    init::prefsdictionary.setValue(QStringLiteral("mobilereader"), QStringLiteral("Quenby III"));
    init::prefsdictionary.setValue(QStringLiteral("tarrow"), QStringLiteral("Bluetooth-Modem"));
    showprefs(MobileTopic);
    settings& w = window();
    EXPECT_EQ(w.PopupMenu12().text(), QStringLiteral("Quenby III"));
    EXPECT_EQ(w.subPanel(u"PagePanel2").value(), 0);
    // "Not Connected" and the first ten ports, in both port lists.
    ASSERT_EQ(w.prefpop(5).rowCount(), 11);
    EXPECT_EQ(w.prefpop(5).row(0), QStringLiteral("Not Connected"));
    EXPECT_EQ(w.prefpop(5).row(10), QStringLiteral("ttyS9"));
    EXPECT_EQ(w.PopupMenu10().rowCount(), 11);
    EXPECT_EQ(w.mainprefs(10).text(), QStringLiteral("Bluetooth-Modem"));

    w.PopupMenu12().setListIndex(2);  // "Quenby I"
    EXPECT_EQ(w.subPanel(u"PagePanel2").value(), 1);
    // "Not Connected" stores nothing until the window is saved; a port is stored and opened at once.
    w.prefpop(5).setListIndex(0);
    EXPECT_EQ(connections, 0);
    w.prefpop(5).setListIndex(4);
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("quenby")), QStringLiteral("ttyS3"));
    EXPECT_EQ(connections, 1);
    w.PopupMenu12().setListIndex(1);
    EXPECT_EQ(w.subPanel(u"PagePanel2").value(), 0);
    press(0);
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("quenby")), QStringLiteral("ttyS3"));

    // The first model's port list, which nothing shows, stores its choice at once.
    window().PopupMenu10().setListIndex(2);
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("tarrow")), QStringLiteral("ttyS1"));
    EXPECT_EQ(window().mainprefs(10).text(), QStringLiteral("ttyS1"));
}

TEST_F(SettingsPagesTest, WithoutSerialPortsThePortListsStayEmpty) {
    init::prefsdictionary.setValue(QStringLiteral("quenby"), QStringLiteral("ttyS0"));
    settings& w = window();
    EXPECT_EQ(w.prefpop(5).rowCount(), 0);
    EXPECT_EQ(w.PopupMenu10().rowCount(), 0);
    screensaveprefs();
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("quenby")), QStringLiteral("ttyS0"));
}

// The chosen file becomes "bgt.jpg" and the main window's background at once; Cancel keeps it.
TEST_F(SettingsPagesTest, TheHeaderPictureIsCopiedIntoThePreferencesFolder) {
    const QString chosen = savePicture(path(QStringLiteral("header.png")), {30, 10}, Qt::blue);
    showprefs(DefaultSettingsTopic);
    press(36);
    responder_.choosePath(QString());
    press(15);
    EXPECT_TRUE(navigation_->calls.isEmpty());
    responder_.choosePath(chosen);
    press(15);
    press(0);
    EXPECT_EQ(readFile(QStringLiteral("Preferences/bgt.jpg")), readFile(QStringLiteral("header.png")));
    EXPECT_EQ(navigation_->calls, QStringList{QStringLiteral("tilepic none bgt")});
    EXPECT_TRUE(responder_.messages().isEmpty());
}

TEST_F(SettingsPagesTest, CheckInternetConnectionAsksTheLookup) {
    int checks = 0;
    settingsCalls().checkinternetconnection = [&checks] { ++checks; };
    showprefs(InternetTopic);
    press(4);
    EXPECT_EQ(checks, 1);
}

// An import button keeps the window's settings, closes it (from the database page too, with no
// question) and shows the main window's import page.
TEST_F(SettingsPagesTest, AnImportButtonKeepsTheSettingsAndShowsTheImportPage) {
    init::initialsetup = init::SetupState::Ready;
    showprefs(DefaultSettingsTopic);
    window().mainprefs(0).setText(QStringLiteral("12"));
    showprefs(DatabaseTopic);
    press(29);
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(init::preflayer, ImportUsersTopic);
    EXPECT_EQ(mainWindow().TabPanel1().value(), MainWindow::ImportPage);
    EXPECT_EQ(init::prefsdictionary.text(QStringLiteral("loanperiod")), QStringLiteral("12"));
    EXPECT_TRUE(responder_.prompts().empty());
}

}  // namespace
}  // namespace ambrel::ui::test
