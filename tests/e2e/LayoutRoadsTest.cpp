// Layouts that cannot print, chosen on the reports page of the real program under the window
// system: a damaged one and an empty one are each told once in a message box, the program lives on
// after OK, the next layout is drawn, and a print of the empty one is refused before any print
// dialog. Each step leaves a screenshot in build/pictures/layouts-*.png for a person to look at.
#include "Controls.h"
#include "RoadTest.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

// The main window's preview canvas (Canvas6), in window coordinates under the menu bar.
constexpr QRect kPreview{30, 228 + kMenuBar, 868, 301};

class LayoutRoadsTest : public ambrel::e2e::RoadTest {
protected:
    LayoutRoadsTest() : RoadTest(u"layouts"_s) {}

    void writeLayout(const QString& name, const QByteArray& bytes) {
        QFile file(QDir(home_.path()).filePath(u"LabelTemplates/"_s + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
        file.write(bytes);
    }
    // The row of the reports page's Choose Layout menu, counted from the first layout.
    void chooseLayout(const QString& main, int row) {
        desktop_.activate(main);
        desktop_.click(main, kChooseLayout);
        QStringList keys(row, u"Down"_s);
        keys << u"Return"_s;
        desktop_.keys(keys);
    }
    // The dark pixels of the preview as the screen shows it.
    int inkOfThePreview(const QString& main) {
        const QImage preview = desktop_.grab().copy(kPreview.translated(desktop_.clientArea(main).topLeft()));
        int ink = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x) ink += qGray(preview.pixel(x, y)) < 100 ? 1 : 0;
        return ink;
    }
    // The message box that tells, read and closed with OK; false when none came.
    bool toldOnce(const QString& main, const QString& step) {
        const std::optional<QString> box = waitForMessage(main);
        if (!box) return false;
        desktop_.settle(*box);
        desktop_.screenshot(step);
        EXPECT_NE(desktop_.windowNames(program_.processId()).filter(u"Print"_s).size(), 1) << "a print dialog opened";
        desktop_.activate(*box);
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*box));
        // Alive, and told once: nothing else opens while the page is painted again.
        EXPECT_TRUE(nothingMoreComes(main)) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
        EXPECT_EQ(program_.state(), QProcess::Running) << program_.readAll().toStdString();
        desktop_.activate(main);
        return true;
    }
};

TEST_F(LayoutRoadsTest, DamagedAndEmptyLayoutsAreToldOnceAndTheProgramGoesOn) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    // Listed first, before the shipped "Address Label": a text that is no layout, and an empty file.
    writeLayout(u"A Damaged Note"_s, "Shopping list\rmilk\r\x89\xfe\x01");
    writeLayout(u"A Empty"_s, QByteArray());

    desktop_.keys({u"ctrl+m"_s});
    desktop_.click(main, kReportsLabels);
    desktop_.click(main, kChooseType);
    desktop_.keys({u"Down"_s, u"Return"_s});  // "Reports"
    chooseLayout(main, 1);
    ASSERT_TRUE(toldOnce(main, u"damaged-layout-told"_s)) << "the damaged layout was chosen without a word";
    const int blank = inkOfThePreview(main);

    // The next layout is drawn as before.
    chooseLayout(main, 3);
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"next-layout-drawn"_s);
    EXPECT_GT(inkOfThePreview(main), blank + 200) << "the address label was not drawn";
    EXPECT_TRUE(others(main).isEmpty());

    // The empty layout is told when chosen, and its print is refused before any print dialog.
    chooseLayout(main, 2);
    ASSERT_TRUE(toldOnce(main, u"empty-layout-told"_s)) << "the empty layout was chosen without a word";
    desktop_.keys({u"ctrl+p"_s});
    ASSERT_TRUE(toldOnce(main, u"empty-layout-print-refused"_s)) << "the print of an empty layout said nothing";

    desktop_.activate(main);
    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program_.exitCode(), 0);
}

}  // namespace
