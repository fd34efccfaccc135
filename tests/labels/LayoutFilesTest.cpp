// Layout files by folder: their titles, which files a list offers, and naming the one to print
// by its file, never by the title a menu shows.

#include "core/Init.h"
#include "labels/LabelTest.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "labels/QueryPlaceholders.h"

namespace ambrel::testing {
namespace {

class LayoutFiles : public LabelTest {};

TEST_F(LayoutFiles, TitlesAndLists) {
    writeFile(QStringLiteral("LabelTemplates/stock"), "<Label|T=0|>\r<Title=Stock Report>\r</Header>\r");
    writeFile(QStringLiteral("LabelTemplates/untitled"), "<Label|T=0|>\r<Colwidths|50%|>\r");
    writeFile(QStringLiteral("LabelTemplates/crlf"), "<Label|T=0|>\r\n<Title=Not Read>\r\n");
    writeFile(QStringLiteral("LabelTemplates/long"), "<Label|" + QByteArray(480, 'x') + "|>\r<Title=Cut Off Here>\r");
    writeFile(QStringLiteral("LabelTemplates/.hidden"), "<Label|>\r<Title=Hidden>\r");
    writeFile(QStringLiteral("LabelTemplates/old.prt"), "x");
    writeFile(QStringLiteral("LabelTemplates/old.PPT"), "x");
    writeFile(QStringLiteral("LabelTemplates/Labels/shelf"), "<Label|>\r<Title=Shelf>\r");
    // The copy that "Set As Default Layout" makes: the layout is listed once, under its own name.
    writeFile(QStringLiteral("LabelTemplates/Default Layout"), "<Label|T=0|>\r<Title=Stock Report>\r</Header>\r");

    const QString folder = parselabels::layoutsFolder();
    EXPECT_EQ(folder, path(QStringLiteral("LabelTemplates")));
    QStringList titles;
    QStringList files;
    for (const parselabels::LayoutEntry& entry : parselabels::listLayouts(folder)) {
        titles << entry.title;
        files << entry.fileName;
    }
    EXPECT_EQ(files, (QStringList{u"crlf"_qs, u"long"_qs, u"stock"_qs, u"untitled"_qs}));
    // A title past the first 500 bytes is cut there, short of its last character.
    EXPECT_EQ(titles, (QStringList{u"crlf"_qs, u"Cu"_qs, u"Stock Report"_qs, u"untitled"_qs}));

    // A menu entry names its file: the title never becomes a path.
    parselabels::SetLabelLayoutName(folder, parselabels::listLayouts(folder).at(2));
    EXPECT_EQ(parselabels::labellayoutname, path(QStringLiteral("LabelTemplates/stock")));
    EXPECT_EQ(parselabels::layoutPath(QStringLiteral("shelf"), QStringLiteral("Labels")),
              path(QStringLiteral("LabelTemplates/Labels/shelf")));
}

// The layout pop-up's rows: the reports, and on request the label layouts after them, marked by two
// trailing blanks; a chosen row names its file, in "Labels" for a label layout.
TEST_F(LayoutFiles, ThePopupRowsOfReportsAndLabels) {
    writeFile(QStringLiteral("LabelTemplates/stock"), "<Label|T=0|>\r<Title=Stock Report>\r");
    writeFile(QStringLiteral("LabelTemplates/old.prt"), "x");
    writeFile(QStringLiteral("LabelTemplates/Labels/shelf"), "<Label|>\r<Title=Shelf>\r");
    writeFile(QStringLiteral("LabelTemplates/Labels/tag"), "<Label|>\r");
    writeFile(QStringLiteral("LabelTemplates/Student/roll"), "<Label|>\r");
    const auto titles = [](const QList<parselabels::LayoutEntry>& rows) {
        QStringList shown;
        for (const parselabels::LayoutEntry& row : rows) shown << row.title;
        return shown;
    };
    parselabels::lpath2.clear();
    EXPECT_EQ(titles(parselabels::readlayouts(0)), (QStringList{u"Choose List"_qs, u"Stock Report"_qs}));
    EXPECT_EQ(parselabels::lpath2, path(QStringLiteral("LabelTemplates")));
    EXPECT_EQ(titles(parselabels::readlayouts(2)), (QStringList{u"Choose Layout"_qs, u"Stock Report"_qs}));
    const QList<parselabels::LayoutEntry> rows = parselabels::readlayouts(1);
    EXPECT_EQ(titles(rows), (QStringList{u"Choose Layout"_qs, u"Stock Report"_qs, u"Shelf  "_qs, u"tag  "_qs}));
    EXPECT_TRUE(rows.front().fileName.isEmpty());
    parselabels::SetLabelLayoutName(parselabels::lpath2, rows.at(2));
    EXPECT_EQ(parselabels::labellayoutname, path(QStringLiteral("LabelTemplates/Labels/shelf")));
}

TEST_F(LayoutFiles, DatabaseKeysStandForTheConfiguredNames) {
    init::locbase = QStringLiteral("branch_locations");
    EXPECT_EQ(parselabels::databaseForKey(QStringLiteral("ambrelloc")), QStringLiteral("branch_locations"));
    EXPECT_EQ(parselabels::databaseForKey(QStringLiteral("AMBRELITEMS")), init::itemsbase);
    EXPECT_EQ(parselabels::databaseForKey(QStringLiteral("other")), QStringLiteral("other"));
    EXPECT_TRUE(parselabels::isConfiguredDatabase(QStringLiteral("branch_locations")));
    EXPECT_FALSE(parselabels::isConfiguredDatabase(QStringLiteral("ambrelloc")));
}

}  // namespace
}  // namespace ambrel::testing
