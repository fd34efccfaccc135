// Imports as an operator meets them on the real program: the first New Item after 1,500 and then
// 100,000 numbered items were imported takes the next free number at once, and a file whose fields
// are separated by semicolons is told before anything is written, the operator deciding. Each step
// leaves a screenshot in build/pictures/numbered-*.png.
#include "Controls.h"
#include "RoadTest.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

class NumberedImportRoadTest : public ambrel::e2e::RoadTest {
protected:
    NumberedImportRoadTest() : RoadTest(u"numbered"_s) {}

    // The window that the program shows next (not the busy window that a long import keeps up),
    // looked at and answered with the key; false when none came.
    bool answer(const QString& main, const QString& step, const QString& key, int milliseconds = 120000) {
        const std::optional<QString> shown = waitForMessage(main, {}, milliseconds);
        if (!shown) return false;
        desktop_.settle(*shown);
        desktop_.screenshot(step);
        desktop_.activate(*shown);
        desktop_.keys({key});
        EXPECT_TRUE(desktop_.waitUntilGone(*shown));
        desktop_.activate(main);
        return true;
    }
    // The numbered items 000001 to `last`, each with a description, imported from home.
    void importNumbered(const QString& main, int last, const QString& step) {
        QByteArray bytes;
        for (int n = 1; n <= last; ++n) bytes += QByteArray::number(n).rightJustified(6, '0') + ",Numbered\r\n";
        write(u"numbered.csv"_s, bytes);
        ASSERT_TRUE(toTheImportsLastStep(main, file(u"numbered.csv"_s)));
        desktop_.click(main, kRunImport);
        ASSERT_TRUE(answer(main, step, u"Return"_s, 600000)) << "no end message";
    }
    // Ctrl+N: the item page with the next number and no message; a description typed, and the item
    // saved by leaving for home.
    void newItem(const QString& main, const QString& description, const QString& step) {
        desktop_.activate(main);
        desktop_.keys({u"ctrl+n"_s});
        EXPECT_TRUE(nothingMoreComes(main)) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
        desktop_.screenshot(step);
        desktop_.keys({u"Tab"_s});
        desktop_.type(description);
        desktop_.keys({u"ctrl+m"_s});
    }
};

TEST_F(NumberedImportRoadTest, TheFirstNewItemAfterAnImportOfNumberedItemsTakesTheNextFreeNumber) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    importNumbered(main, 1500, u"imported-1500"_s);
    newItem(main, u"After fifteen hundred"_s, u"new-after-1500"_s);
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select itemfield0, itemfield1 from items where itemfield1 <> 'Numbered'"_s),
              QStringList{u"001501|After Fifteen Hundred"_s});

    // The next import holds 001501 too, and writes its own description over the one typed.
    importNumbered(main, 100000, u"imported-100000"_s);
    newItem(main, u"After a hundred thousand"_s, u"new-after-100000"_s);
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select itemfield0 from items where itemfield1 <> 'Numbered'"_s),
              QStringList{u"100001"_s});
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select count(*) from items"_s), QStringList{u"100001"_s});
    quit();
}

// A file as spreadsheets write it with semicolons, where the comma is the decimal sign: told at
// Import, before anything is written, though a decimal comma and a quoted one cut some of its
// lines by commas. No writes nothing and leaves the page for another file; Yes imports it as it
// reads by commas.
TEST_F(NumberedImportRoadTest, ASemicolonFileIsToldBeforeAnythingIsWritten) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    write(u"semicolons.csv"_s,
          "\xEF\xBB\xBF"
          "V001;Projecteur;Lumi\xC3\xA8re;PX-1;Gris;12,50\r\nW002;\"Table, pliante\";\"M\xC3\xBCller, "
          "S\xC3\xB6hne\";T-2;Blanc;8\r\nT003;Tableau;Salle 1;TB-3;Vert;4\r\n");
    ASSERT_TRUE(toTheImportsLastStep(main, file(u"semicolons.csv"_s)));
    desktop_.click(main, kRunImport);
    ASSERT_TRUE(answer(main, u"semicolons-told"_s, u"Escape"_s));
    EXPECT_TRUE(nothingMoreComes(main)) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
    desktop_.screenshot(u"semicolons-declined"_s);
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select count(*) from items"_s), QStringList{u"0"_s});

    desktop_.click(main, kRunImport);
    ASSERT_TRUE(answer(main, u"semicolons-again"_s, u"Return"_s));
    ASSERT_TRUE(answer(main, u"semicolons-imported"_s, u"Return"_s));
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select count(*) from items"_s), QStringList{u"3"_s});
    quit();
}

}  // namespace
