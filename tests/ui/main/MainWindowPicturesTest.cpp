#include "ui/main/MainWindowFixture.h"

#include "platform/Pictures.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/PagePanel.h"

#include <QDir>

namespace ambrel::ui {
namespace {

using MainWindowPictures = MainWindowFixture;

// A picture of every page at the window's size on that page, and of the steps and panels that a
// page shows one at a time, to be looked at; each shows the window's frame (title line, search box,
// navigation bar) around the page's own frames.
TEST_F(MainWindowPictures, EveryPageIsGrabbedToAPicture) {
    const QString folder = QStringLiteral(AMBREL_PICTURE_FOLDER);
    ASSERT_TRUE(QDir().mkpath(folder));
    MainWindow& w = window();
    const QRect booking = w.control(u"Canvas4")->bounds();

    struct Shot {
        QString file;
        int page;
        const char* panel = nullptr;  // an inner panel and its page
        int panelPage = 0;
        std::vector<const char*> shown = {};  // controls shown for the picture
    };
    std::vector<Shot> shots;
    for (int page = 0; page < MainWindow::kPageCount; ++page) {
        shots.push_back({QStringLiteral("main-page-%1").arg(page, 2, 10, QLatin1Char('0')), page});
    }
    shots.push_back({QStringLiteral("main-page-01-rows"), 1, nullptr, 0, {"due", "bookquancan", "CalBlock1(0)"}});
    shots.push_back({QStringLiteral("main-page-02-panel-2"), 2, "marginc", 1, {"startlabel(2)", "labstart(2)"}});
    shots.push_back({QStringLiteral("main-page-04-panel-2"), 4, "DetailPanel", 1});
    shots.push_back({QStringLiteral("main-page-04-panel-3"), 4, "DetailPanel", 2});
    shots.push_back({QStringLiteral("main-page-06-step-2"), 6, "PagePanel2", 1});
    shots.push_back({QStringLiteral("main-page-06-step-3"), 6, "PagePanel2", 2});
    for (int step = 1; step < 4; ++step) {
        shots.push_back({QStringLiteral("main-page-12-step-%1").arg(step + 1), 12, "PagePanel1", step});
    }

    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file.toStdString());
        w.TabPanel1().setValue(shot.page);
        // On the booking page the window is only as high as the booking frame's canvas.
        const QSize size(950, shot.page == MainWindow::BookingPage ? booking.bottom() + 1 : 600);
        w.setContentSize(size);
        if (shot.panel != nullptr) {
            w.control<platform::PagePanel>(QString::fromLatin1(shot.panel))->setValue(shot.panelPage);
        }
        for (const char* name : shot.shown) {
            const QString label = QString::fromLatin1(name);
            const qsizetype open = label.indexOf(u'(');
            platform::Control* control =
                open < 0 ? w.control(label) : w.control(label.left(open), label.mid(open + 1).chopped(1).toInt());
            ASSERT_NE(control, nullptr);
            control->setVisible(true);
        }
        const QString file = QStringLiteral("%1/%2.png").arg(folder, shot.file);
        ASSERT_TRUE(platform::grabToPng(w, file).ok());
        const platform::Result<QImage> picture = platform::loadPicture(file);
        ASSERT_TRUE(picture.ok());
        EXPECT_EQ(picture->size(), size);
        // The white window shows at the bottom right corner of every page.
        EXPECT_EQ(picture->pixelColor(940, size.height() - 3), QColor(255, 255, 255));
    }
    EXPECT_EQ(booking.bottom() + 1, 334);
}

}  // namespace
}  // namespace ambrel::ui
