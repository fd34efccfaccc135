/*
 * Draws the main window into PNG files in the picture folder, one for each home menu opened and
 * one for the item captions during a rename. The pictures are saved for looking at and aren't
 * compared with stored ones; the tests check size, one pixel's colour and the position of controls
 * instead. The menu tests draw the popup themselves over a grab of the window.
 */
#include "ui/main/NavigationFixture.h"

#include "core/Init.h"
#include "platform/Pictures.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"

#include <QDir>
#include <QMenu>
#include <QPainter>

namespace ambrel::ui {
namespace {

using namespace Qt::StringLiterals;

class NavigationPictures : public NavigationFixture {
protected:
    QString file(const QString& name) { return QStringLiteral(AMBREL_PICTURE_FOLDER "/%1.png").arg(name); }

    // The window with the shared menu's rows drawn as the platform's pop-up menu under the button
    // that opened it (moved up where it would run past the window's foot).
    QImage withMenuOpen(const platform::Control& button) {
        // The fixture dismisses the shared menu as soon as it pops up, but its rows can still be
        // read, so a menu is rebuilt from them for the picture.
        QMenu menu;
        for (const QString& row : menuRows()) {
            if (row == u"-") {
                menu.addSeparator();
            } else {
                menu.addAction(row);
            }
        }
        // This menu is never shown, so its style and size have to be applied by hand before it is
        // grabbed.
        menu.ensurePolished();
        menu.adjustSize();
        const QImage popup = platform::grabImage(menu);
        QImage picture = platform::grabImage(window());
        QPoint at(button.left(), button.top() + button.height());
        // In a picture 600 high, a popup of 250 under a button ending at 500 moves up to 350 and
        // ends at the foot. One of 700 would give -100, which the outer max turns into 0, so its
        // top stays in view.
        at.setY(std::max(0, std::min(at.y(), picture.height() - popup.height())));
        QPainter g(&picture);
        g.drawImage(at, popup);
        return picture;
    }
};

TEST_F(NavigationPictures, TheHomeMenuWithEachOfItsMenusOpen) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER)));
    writeFile(u"LabelTemplates/Popular Reports/Overdue"_s, "<Label|>\r<Title=Overdue Register>\r");
    writeFile(u"LabelTemplates/Popular Reports/Stock"_s, "<Label|>\r<Title=Stock Levels>\r");
    window().TabPanel1().setValue(MainWindow::HomePage);
    const std::vector<std::pair<int, QString>> menus = {
        {0, u"booking"_s},  {2, u"items"_s},  {1, u"users"_s},       {10, u"locations"_s},
        {22, u"popular"_s}, {6, u"import"_s}, {5, u"preferences"_s},
    };
    for (const auto& [member, name] : menus) {
        SCOPED_TRACE(name.toStdString());
        press("Box3", member);
        ASSERT_FALSE(menuRows().isEmpty());
        const QImage picture = withMenuOpen(control("Box3", member));
        EXPECT_EQ(picture.size(), QSize(950, 600));
        ASSERT_TRUE(platform::savePicture(picture, file(u"main-home-menu-"_s + name), "PNG").ok());
    }
}

TEST_F(NavigationPictures, ACaptionBeingRenamedAndTheHighlightOfAnother) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER)));
    MainWindow& w = window();
    w.dopreferences(u"Set Item Field Names"_s);
    platform::EventArgs none;
    w.Fieldlabel(2)->raise(platform::Event::MouseDown, none);
    w.Fieldlabel(2)->raise(platform::Event::MouseUp, none);
    w.Fieldlabel(4)->raise(platform::Event::MouseEnter);
    const QImage picture = platform::grabImage(w);
    ASSERT_TRUE(platform::savePicture(picture, file(u"main-item-captions"_s), "PNG").ok());
    // The highlight shows grey behind the caption's right end.
    const QRect shape = control("hover").bounds();
    // QRect::right() is left + width - 1, the last column inside, so this samples the column next
    // to it.
    EXPECT_EQ(picture.pixelColor(shape.right() - 1, shape.center().y()), QColor(200, 200, 200));
    // The banner stays clear of the page's bottom buttons.
    const QRect banner = control("itemlabels").bounds();
    // Bounds can be read from a hidden control too, so the check for overlap means something only
    // with the banner shown.
    EXPECT_TRUE(control("itemlabels").visible());
    for (const int member : {14, 15, 16, 17}) EXPECT_FALSE(banner.intersects(w.control(u"Box4", member)->bounds()));
}

}  // namespace
}  // namespace ambrel::ui
