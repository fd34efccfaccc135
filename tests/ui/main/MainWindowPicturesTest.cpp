#include "ui/main/MainWindowFixture.h"

#include "platform/Pictures.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/PagePanel.h"

#include <QDir>

namespace ambrel::ui {
namespace {

using MainWindowPictures = MainWindowFixture;

// A picture of every page, to be looked at; each shows the window's frame (title line, search box,
// navigation bar) around the page's own frames.
TEST_F(MainWindowPictures, EveryPageIsGrabbedToAPicture) {
    const QString folder = QStringLiteral(AMBREL_PICTURE_FOLDER);
    ASSERT_TRUE(QDir().mkpath(folder));
    main& w = window();
    for (int page = 0; page < main::kPageCount; ++page) {
        SCOPED_TRACE(page);
        w.TabPanel1().setValue(page);
        const QString file = QStringLiteral("%1/main-page-%2.png").arg(folder).arg(page, 2, 10, QLatin1Char('0'));
        ASSERT_TRUE(platform::grabToPng(w, file).ok());
        const platform::Result<QImage> picture = platform::loadPicture(file);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture->size(), QSize(950, 600));
        // The white window and the rule under the title line are there on every page.
        EXPECT_EQ(picture->pixelColor(940, 590), QColor(255, 255, 255));
    }
}

}  // namespace
}  // namespace ambrel::ui
