#include "ui/main/RecordOpening.h"

#include "core/Init.h"
#include "data/records/RecordPosition.h"
#include "data/records/RecordStore.h"
#include "data/schema/RecordKinds.h"
#include "desk/RecordDesk.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/RowPainter.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <algorithm>
#include <array>

namespace ambrel::ui {

namespace {

struct KindRow {
    ListedRecord kind;
    const QString* title;  // the record title in force (a setting)
    MainWindow::Page page;
    QStringView table;
};

// In the order the page title is tested: the item wins where one title holds another.
std::array<KindRow, 3> recordKinds() {
    return {{{ListedRecord::Item, &init::data1title, MainWindow::ItemPage, u"items"},
             {ListedRecord::User, &init::data2title, MainWindow::UserPage, u"users"},
             {ListedRecord::Location, &init::data3title, MainWindow::LocationPage, u"locations"}}};
}

KindRow rowOf(ListedRecord kind) {
    for (const KindRow& row : recordKinds()) {
        if (row.kind == kind) return row;
    }
    return recordKinds().front();
}

void openChosenRow(MainWindow& window) {
    const platform::ListBox& list = window.ListBox1();
    const int row = list.listIndex();
    if (row < 0) return;
    // A report's row opens the record it was made from, whichever column shows that ID (a list of
    // loans may show the holder first); other rows hold the ID of the page title's kind first.
    const std::optional<OpenedRecord> made = openedRecord(list, row);
    const QString id = made ? made->id : list.cell(row, 0);
    if (id.trimmed().isEmpty()) return;
    recordPageState(window).currentitem = 0;
    recordPageState(window).currentperson = 0;
    recordPageState(window).currentlocation = 0;
    if (made) return openRecordPage(window, made->kind, id);
    const std::optional<ListedRecord> kind = kindByPageTitle(window.Toplabel().text());
    if (!kind) {
        platform::responder().message(QStringLiteral("No linked record"));
        return;
    }
    // The ID as listed: a blank around it belongs to the ID.
    openRecordPage(window, *kind, id);
}

}  // namespace

std::optional<ListedRecord> kindByPageTitle(const QString& pageTitle) {
    for (const KindRow& row : recordKinds()) {
        if (platform::containsText(pageTitle, platform::titleCase(*row.title)) ||
            platform::containsText(pageTitle, *row.title)) {
            return row.kind;
        }
    }
    return std::nullopt;
}

void openRecordPage(MainWindow& window, ListedRecord kind, const QString& id) {
    if (!window.leaveLayoutEditing()) return;
    const KindRow row = rowOf(kind);
    // The page changes first, so that the page left and its title are kept for going back.
    window.TabPanel1().setValue(row.page);
    window.Toplabel().setText(platform::titleCase(*row.title) + QStringLiteral(" Details"));
    const datastore::RecordKindRow* kindRow = datastore::recordKind(row.table);
    const int position = kindRow != nullptr ? desk::recordposition(kindRow->kind, id) : -1;
    desk::dbitemgoto(id, row.table, std::max(0, position));
}

void ListBox1_DoubleClick(MainWindow& window) { openChosenRow(window); }

bool ListBox1_KeyDown(MainWindow& window, const QString& key) {
    if (key != QStringLiteral("\r") && key != QString(QChar(3))) return false;
    openChosenRow(window);
    return true;
}

bool ListBox1_CellBackgroundPaint(MainWindow& window, QPainter& g, int row) {
    const platform::ListBox& list = window.ListBox1();
    if (list.rowCount() > 0) init::drawcellline(g, row, list.selected(row));
    return false;
}

}  // namespace ambrel::ui
