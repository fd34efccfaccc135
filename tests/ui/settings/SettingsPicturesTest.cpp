// A picture of every page of the settings window, and of the second sub-page of the pages that have
// one, to be looked at.
#include "ui/settings/SettingsFixture.h"

#include "core/Init.h"
#include "platform/Pictures.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "prefs/SettingsFile.h"
#include "ui/common/ProgramLogo.h"
#include "ui/settings/HandheldPorts.h"
#include "ui/settings/Showprefs.h"

#include <QDir>
#include <QPainter>

namespace ambrel::ui::test {
namespace {

using SettingsPicturesTest = SettingsFixture;

// A stand-in for the product logo of the program's resources.
QImage logo() {
    // Starts fully transparent, so what lies outside the rounded corners stays see-through and the
    // page shows there.
    QImage picture(300, 120, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(0, 90, 160));
    // With no outline the fill keeps its one flat colour up to the smoothed edge. The test below
    // looks for exactly this blue, so the two must change together.
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(0, 0, 300, 120), 20, 20);
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Arial"));
    // A size in pixels, not points, keeps the lettering the same whatever the screen's resolution.
    font.setPixelSize(48);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Ambrel"));
    return picture;
}

// Each shot gets a window of its own, is written as a PNG and read back. Only the size and two
// pixels are checked; the rest of the picture is left to the eye.
TEST_F(SettingsPicturesTest, EveryPageIsGrabbedToAPicture) {
    const QString folder = QStringLiteral(AMBREL_PICTURE_FOLDER);
    ASSERT_TRUE(QDir().mkpath(folder));
    setProgramLogoProvider(logo);
    platform::tell(init::loadprefs());  // the main window's item captions, for the lookup list
    // Fixed names, so that the pictures do not depend on the ports of the machine that runs the
    // test.
    handheld::setSerialPortNamesForTests(QStringList{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")});
    // Sample values that the shots share: they are set once, before the first window is opened.
    init::prefsdictionary.setValue(QStringLiteral("loanperiod"), QStringLiteral("30"));
    init::prefsdictionary.setValue(QStringLiteral("serialdigits"), QStringLiteral("6"));
    init::prefsdictionary.setValue(QStringLiteral("itemserialstart"), QStringLiteral("000001"));
    init::prefsdictionary.setValue(QStringLiteral("userserialstart"), QStringLiteral("000001"));
    init::prefsdictionary.setValue(QStringLiteral("locserialstart"), QStringLiteral("000001"));
    init::prefsdictionary.setValue(QStringLiteral("vatrate"), QStringLiteral("17.5"));
    init::prefsdictionary.setValue(QStringLiteral("mobilereader"), QStringLiteral("Quenby I"));
    init::prefsdictionary.setValue(QStringLiteral("processname"), QStringLiteral("Done"));
    init::prefsdictionary.setValue(QStringLiteral("timeout"), 30);
    init::prefsdictionary.setValue(QStringLiteral("companyinfo(0)"), QStringLiteral("Orvandel Library"));
    init::prefsdictionary.setValue(QStringLiteral("duedatequantity"), QStringLiteral("Do not evaluate"));
    init::initialsetup = init::SetupState::CreateDatabases;

    struct Shot {
        const char* file;
        int topic;
        // Null leaves the page as it opens, and subPage is then not read.
        const char* subPanel;
        // Counted from 0, so 1 is the second sub-page.
        int subPage;
        bool firstRun;
    };
    const Shot shots[] = {
        {"settings-page-00-serial-numbers", SerialNumbersTopic, nullptr, 0, false},
        {"settings-page-01-default-settings-booking", DefaultSettingsTopic, nullptr, 0, false},
        {"settings-page-01-default-settings-extras", DefaultSettingsTopic, "bookingsettings", 1, false},
        {"settings-page-02-organisation", OrganisationTopic, nullptr, 0, false},
        {"settings-page-02-organisation-extras", OrganisationTopic, "PagePanel1", 1, false},
        {"settings-page-03-passwords", PasswordsTopic, nullptr, 0, false},
        {"settings-page-04-personalities", PersonalitiesTopic, nullptr, 0, false},
        {"settings-page-05-mobile", MobileTopic, nullptr, 0, false},
        {"settings-page-06-database", DatabaseTopic, nullptr, 0, false},
        {"settings-page-07-welcome", WelcomeTopic, nullptr, 0, true},
        {"settings-page-08-finish", FinishTopic, nullptr, 0, true},
        {"settings-page-09-internet", InternetTopic, nullptr, 0, false},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        // Without this a sub-page turned for one shot could still be turned in the next. firsttime
        // is set while no window is open, ahead of showprefs().
        delete settings::existingInstance();
        init::firsttime = shot.firstRun ? 1 : 0;
        showprefs(shot.topic);
        if (shot.subPanel != nullptr) window().subPanel(QString::fromLatin1(shot.subPanel)).setValue(shot.subPage);
        window().repaint();
        // Both values go in with one arg() call, so a "%1" or "%2" within the folder's name would
        // not be replaced in its turn.
        const QString file = QStringLiteral("%1/%2.png").arg(folder, QString::fromLatin1(shot.file));
        // A failed ASSERT ends the whole test, and the shots after it are not made; a failed
        // EXPECT lets the loop go on.
        ASSERT_TRUE(platform::grabToPng(window(), file).ok());
        const platform::Result<QImage> picture = platform::loadPicture(file);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture->size(), QSize(813, 493));
        // A point near the lower left corner, 5 pixels in and 13 up from the bottom (493 - 480),
        // where every page has to show plain white.
        EXPECT_EQ(picture->pixelColor(5, 480), QColor(Qt::white));
        // The product logo stands beside the texts of the welcome and finish pages only.
        const bool banner = shot.topic == WelcomeTopic || shot.topic == FinishTopic;
        // Checked both ways: the blue of logo() must be there on those two pages and missing on
        // the others. The point has to miss the logo's white letters.
        EXPECT_EQ(picture->pixelColor(486, 142) == QColor(0, 90, 160), banner);
    }
}

}  // namespace
}  // namespace ambrel::ui::test
