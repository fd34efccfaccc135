#include "platform/widgets/Grab.h"
#include "platform/widgets/InputEvents.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/Window.h"
#include "support/AppTest.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ambrel::platform {
namespace {

class ListWindow : public Window {
public:
    explicit ListWindow(std::vector<Setting> settings) : Window({.name = "ListWindow", .width = 700, .height = 400}) {
        addControls(std::vector<ControlSpec>{
            {.kind = kinds::ListBox,
             .name = "ListBox1",
             .left = 10,
             .top = 10,
             .width = 600,
             .height = 300,
             .settings = std::move(settings),
             .events = {on<Event::Change>(&ListWindow::changed), on<Event::HeaderPressed>(&ListWindow::header)}},
        });
    }
    ListBox& list() { return *control<ListBox>(u"ListBox1"); }
    void changed() { ++changes; }
    bool header(int column) { return column == keepColumn; }
    int changes = 0;
    int keepColumn = -1;
};

using ListBoxes = testing::AppTest;

// Pixels as given, percentages of the list's width, and what is left shared by the columns
// without a width.
TEST_F(ListBoxes, TheWidthsTextLaysOutTheColumns) {
    const struct {
        const char* widths;
        std::vector<int> expected;
    } cases[] = {
        {"100,340,90,100%", {100, 340, 90, 600}},
        {"50%,25%", {300, 150, 75, 75}},
        {"100,*,*,100", {100, 200, 200, 100}},
        {"", {150, 150, 150, 150}},
        {"0,100", {0, 100, 250, 250}},
        {"10%,30%,30%,30%,100%", {60, 180, 180, 180}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.widths);
        ListWindow window({{"Border", false}, {"ColumnCount", 4}, {"ColumnWidths", std::string_view(row.widths)}});
        ASSERT_TRUE(window.buildStatus().ok()) << window.buildStatus().reason().toStdString();
        std::vector<int> widths;
        for (int column = 0; column < 4; ++column) widths.push_back(window.list().columnWidth(column));
        EXPECT_EQ(widths, row.expected);
    }
}

TEST_F(ListBoxes, PercentagesFollowTheListsWidth) {
    ListWindow window({{"Border", false}, {"ColumnCount", 2}, {"ColumnWidths", "100,100%"}});
    window.show();
    window.list().setWidth(400);
    EXPECT_EQ(window.list().columnWidth(1), 400);
}

// A row dragged up or down takes the place of the row it is let go over, with all its cells, or
// goes to the end below the last row; a list that does not allow it keeps its order.
TEST_F(ListBoxes, DraggingReordersRowsWhereAllowed) {
    for (const bool allowed : {true, false}) {
        SCOPED_TRACE(allowed);
        ListWindow window({{"ColumnCount", 2}, {"EnableDragReorder", allowed}});
        window.show();
        ListBox& list = window.list();
        for (const char* row : {"A\t1", "B\t2", "C\t3"}) list.addRow(QString::fromLatin1(row).split(u'\t'));
        QWidget* viewport = list.view()->viewport();
        auto centre = [&](int row) { return list.view()->visualItemRect(list.view()->topLevelItem(row)).center(); };
        auto drag = [&](QPoint from, QPoint to) {
            testing::mouse(viewport, QEvent::MouseButtonPress, from);
            testing::mouse(viewport, QEvent::MouseMove, to);
            testing::mouse(viewport, QEvent::MouseButtonRelease, to);
        };
        auto order = [&] {
            QStringList rows;
            for (int row = 0; row < list.rowCount(); ++row) rows << list.cell(row, 0) + list.cell(row, 1);
            return rows.join(u' ');
        };
        drag(centre(0), centre(2));
        EXPECT_EQ(order(), allowed ? u"B2 C3 A1" : u"A1 B2 C3");
        drag(centre(2), centre(1));
        EXPECT_EQ(order(), allowed ? u"B2 A1 C3" : u"A1 B2 C3");
        drag(centre(0), QPoint(centre(0).x(), viewport->height() - 2));
        EXPECT_EQ(order(), allowed ? u"A1 C3 B2" : u"A1 B2 C3");
        if (allowed) {
            EXPECT_EQ(list.listIndex(), 2);  // the moved row is chosen
        }
        // A click without a drag moves nothing.
        testing::click(viewport, centre(0));
        EXPECT_EQ(order(), allowed ? u"A1 C3 B2" : u"A1 B2 C3");
    }
}

TEST_F(ListBoxes, RowsCellsTagsAndSelection) {
    ListWindow window({{"ColumnCount", 5}, {"Headings", "ID\tName\tDue"}, {"SelectionType", 1}});
    ListBox& list = window.list();
    EXPECT_TRUE(list.hasHeading());
    EXPECT_EQ(list.heading(1), u"Name");
    // Columns without a heading of their own show none.
    EXPECT_EQ(list.heading(3), u"");
    list.setColumnCount(7);
    EXPECT_EQ(list.heading(6), u"");
    list.addRow({QStringLiteral("U2"), QStringLiteral("Brown")});
    list.addRow(QStringLiteral("U1"));
    list.setCell(1, 1, QStringLiteral("Adams"));
    list.setRowTag(1, 17);
    EXPECT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.cell(1, 1), u"Adams");
    EXPECT_EQ(list.cell(5, 1), u"");  // no such row
    EXPECT_EQ(list.listIndex(), -1);
    EXPECT_EQ(window.changes, 0);  // filling the list chooses nothing

    list.setListIndex(1);
    list.setSelected(0, true);
    EXPECT_EQ(list.listIndex(), 0);
    EXPECT_EQ(list.selectedCount(), 2);
    EXPECT_EQ(window.changes, 2);

    // A pressed heading sorts the list unless its handler keeps it; tags go with their rows.
    window.keepColumn = 1;
    emit list.view()->header()->sectionClicked(1);
    EXPECT_EQ(list.cell(0, 0), u"U2");
    emit list.view()->header()->sectionClicked(0);
    EXPECT_EQ(list.cell(0, 0), u"U1");
    EXPECT_EQ(list.rowTag(0).toInt(), 17);

    list.setColumnType(2, ListBox::CheckBox);
    list.setCellCheck(0, 2, true);
    EXPECT_TRUE(list.cellCheck(0, 2));
    EXPECT_FALSE(list.cellCheck(1, 2));

    list.deleteAllRows();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.listIndex(), -1);
}

// The window paints a cell's background itself in cell coordinates, as the record lists shade
// their rows.
class ShadedWindow : public ListWindow {
public:
    ShadedWindow() : ListWindow({{"Border", false}, {"ColumnCount", 2}, {"ColumnWidths", "50%,50%"}}) {
        list().bind(on<Event::CellBackgroundPaint>(&ShadedWindow::shade));
        list().addRow(QStringList{QStringLiteral("a"), QStringLiteral("b")});
        list().addRow(QStringList{QStringLiteral("c"), QStringLiteral("d")});
    }
    bool shade(QPainter& g, int row, int column) {
        if (row != 1 || column != 1) return false;
        g.fillRect(g.window(), Qt::red);
        cell = g.window().size();
        return true;
    }
    QSize cell;
};

TEST_F(ListBoxes, TheCellBackgroundHookPaintsInCellCoordinates) {
    ShadedWindow window;
    window.show();
    const QRect second = window.list().view()->visualItemRect(window.list().view()->topLevelItem(1));
    const QImage picture = grabImage(*window.list().view()->viewport());
    EXPECT_EQ(window.cell.width(), 300);
    EXPECT_EQ(picture.pixelColor(310, second.center().y()), QColor(Qt::red));
    EXPECT_NE(picture.pixelColor(10, second.center().y()), QColor(Qt::red));
}

// Rows that come a part at a time: the next part when the list is scrolled within a screen of its
// last row, all of them before a sort, none once the rows are replaced.
TEST_F(ListBoxes, RowsThatComeInPartsArriveAsTheListScrollsAndBeforeItSorts) {
    ListWindow window({{"ColumnCount", 2}, {"ScrollBarVertical", true}});
    window.show();
    ListBox& list = window.list();
    int next = 0;
    int asked = 0;
    // 300 rows in parts of 100, numbered from 299 down, so that a sort turns them round.
    const auto part = [&] {
        ++asked;
        QList<QStringList> rows;
        for (int n = 0; n < 100; ++n, ++next) rows.append({QStringLiteral("%1").arg(299 - next, 3, 10, QChar(u'0'))});
        list.addRows(rows);
        return next < 300;
    };
    part();
    list.setMoreRows(part);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.rowCount(), 100);

    QScrollBar* bar = list.view()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    EXPECT_EQ(list.rowCount(), 200);
    EXPECT_TRUE(list.fetchMore());
    EXPECT_EQ(list.rowCount(), 300);
    EXPECT_FALSE(list.fetchMore());
    EXPECT_EQ(asked, 3);

    next = 0;
    asked = 0;
    list.deleteAllRows();
    part();
    list.setMoreRows(part);
    emit list.view()->header()->sectionClicked(0);
    EXPECT_EQ(list.rowCount(), 300);
    EXPECT_EQ(list.cell(0, 0), u"000");
    EXPECT_EQ(list.cell(299, 0), u"299");
    EXPECT_EQ(asked, 3);

    list.deleteAllRows();
    EXPECT_FALSE(list.fetchMore());
    EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace ambrel::platform
