/*
 * Gives two loan lists the same painting and the same double-click. One loop registers three
 * handlers for each list, and each handler finds its list again by name when the event arrives.
 * Painting takes the row's due-back cell as text, while a double-click takes the item id from the
 * row, leaves the current record and then opens the item page.
 */
#include "ui/recordpages/LoanLists.h"

#include "data/records/RecordPosition.h"
#include "data/records/RecordStore.h"
#include "platform/Dates.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/RowPainter.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordOpening.h"
#include "ui/recordpages/RecordPageSupport.h"
#include "ui/recordpages/SaveOnLeave.h"

#include <QPainter>

#include <algorithm>

namespace ambrel::ui::recordpages {

namespace {

// Column numbers count from 0 and must match the order in which the lists are filled.
constexpr int kItemIdColumn = 2;
constexpr int kDueBackColumn = 4;

platform::ListBox* listOf(MainWindow& window, QStringView name) { return window.control<platform::ListBox>(name); }

void openItem(MainWindow& window, QStringView name) {
    platform::ListBox* list = listOf(window, name);
    if (list == nullptr || list->listIndex() < 0) return;
    const QString id = list->cell(list->listIndex(), kItemIdColumn);
    // The id is already copied out of the list, so the steps below no longer depend on the
    // selection. A blank id is tested first, so that a row without an item does not make the
    // window leave its record.
    if (id.trimmed().isEmpty() || !window.leaveRecord()) return;
    recordPageState(window).currentitem = 0;
    recordPageState(window).currentperson = 0;
    recordPageState(window).currentlocation = 0;
    openRecordPage(window, ListedRecord::Item, id);
}

}  // namespace

void markOverdue(QPainter& g, const QString& dueBack) {
    const std::optional<QDate> due = platform::parseShortDate(dueBack.trimmed());
    // An empty or unreadable date leaves the pen as it was. The comparison is strict, so a due
    // time equal to now is not overdue.
    if (due && platform::secondsSince1904(*due) < platform::secondsSince1904(platform::now())) {
        g.setPen(QColor(255, 0, 0));
    }
}

void registerLoanListHandlers() {
    for (const std::string list : {"ListBox3", "ListBox4"}) {
        const QString name = QString::fromStdString(list);
        MainHandlers::set(list + "_CellBackgroundPaint", [name](MainWindow& window, platform::EventArgs& args) {
            platform::ListBox* box = listOf(window, name);
            // An empty list gets no shading, even if a paint event arrives for one of its rows.
            if (box != nullptr && box->rowCount() > 0 && args.painter != nullptr) {
                init::drawcellline(*args.painter, args.row, box->selected(args.row));
            }
            return false;
        });
        MainHandlers::set(list + "_CellTextPaint", [name](MainWindow& window, platform::EventArgs& args) {
            platform::ListBox* box = listOf(window, name);
            // Sets only the pen and draws no text here, so the colour has to be in place before
            // the cell's text is drawn.
            if (box != nullptr && args.painter != nullptr)
                markOverdue(*args.painter, box->cell(args.row, kDueBackColumn));
            return false;
        });
        MainHandlers::set(list + "_DoubleClick", [name](MainWindow& window, platform::EventArgs&) {
            openItem(window, name);
            return false;
        });
    }
}

}  // namespace ambrel::ui::recordpages
