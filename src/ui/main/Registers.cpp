#include "core/Init.h"
#include "core/RecordWords.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "desk/Asking.h"
#include "import/Importstuff.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "labels/PrintDriver.h"
#include "platform/Text.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "ui/main/ListedRecords.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainWindow.h"
#include "ui/main/RecordLists.h"

#include <optional>

namespace ambrel::mainmod {

namespace {

// Runs a register's layout in list mode into the record list and shows that page. The layout names
// its own query and database; a paging button runs it again from its own page, at its position.
// The rows are marked as records of `kind`; with none they name no record (nothing deletes them).
void runRegister(ui::MainWindow& w, QStringView layout, std::optional<ui::ListedRecord> kind) {
    if (w.TabPanel1().value() != ui::MainWindow::RecordListPage) importstuff::currentstartrecord = 0;
    ui::runListLayout(layout, kind);
    w.TabPanel1().setValue(ui::MainWindow::RecordListPage);
}

}  // namespace

void getoverduenew(ui::MainWindow& w) {
    w.ListBox1().deleteAllRows();
    // A register of loans has no count: an earlier register's count would read as this one's.
    w.control(u"countfiel")->setText(QString());
    // Its rows are loans, not records of one kind: group delete leaves them alone.
    runRegister(w, parselabels::layouts::kOverdueItems, std::nullopt);
}

void getuserlist(ui::MainWindow& w) {
    w.ListBox1().deleteAllRows();
    platform::Control& count = *w.control(u"countfiel");
    count.setText(QString());
    databaseutils::OpenDatabase users = desk::dbopen(init::userbase);
    if (!users) return;
    if (const auto rows = databaseutils::datasqlselect(*users, QStringLiteral("select count(*) from users"));
        rows && !rows->eof()) {
        count.setText(QStringLiteral("Number of ") + init::userWord() + QStringLiteral("s: ") +
                      QString::number(rows->value(1).toLongLong()));
    }
    users.close();
    runRegister(w, parselabels::layouts::kUserList, ui::ListedRecord::User);
}

}  // namespace ambrel::mainmod
