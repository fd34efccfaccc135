/*
 * Keeps a form's field lists in step with the record table chosen on it, and turns the filled-in
 * form into a layout file on disk. The form's state lives in the window's controls: changing the
 * table refills the lists that depend on it, and saving reads every control afresh. The table's
 * key travels as a row tag, from which both the list of fields and the database name follow.
 * Saving runs in one direction, from reading and building to asking about an existing file and
 * writing, and a step that fails or is declined ends it. The handlers that give the menus their
 * first rows need to be registered before the window opens.
 */
#include "core/Init.h"
#include "designer/QuickReport.h"
#include "labels/LayoutFiles.h"
#include "labels/Parselabels.h"
#include "platform/AtomicWriter.h"
#include "platform/Files.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PopupMenu.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"
#include "ui/reports/ReportsPage.h"

#include <QDir>

#include <algorithm>

// The report wizard (page 12): its choice lists and Create, which makes a quick report layout from
// the form. The step buttons of both wizards are the import wizard's (ui/importwizard), whose
// Create button reaches createquickreport through LayoutCommands.
namespace ambrel::ui::reports {

namespace {

using platform::EventArgs;

// PopupMenu8's rows, in the order of designer::SelectionValue.
const QStringList kValueRows = {
    QStringLiteral("No Selection"),
    QStringLiteral("New"),
    QStringLiteral("Out"),
    QStringLiteral("In"),
    QStringLiteral("Empty"),
    QStringLiteral("Custom Field 1 When Used"),
    QStringLiteral("Custom Field 2 When Used"),
    QStringLiteral("Custom Field 3 When Used"),
};

platform::PopupMenu* popup(const MainWindow& window, QStringView name) {
    return window.control<platform::PopupMenu>(name);
}

// A control that is not there reads as empty text, so the caller gets a blank entry and needs no
// null check of its own. The default index picks a control that stands alone; any other picks one
// member of a control set, such as reportedit 4.
QString text(const MainWindow& window, QStringView name, int index = platform::kNoIndex) {
    const platform::Control* control = index == platform::kNoIndex ? window.control(name) : window.control(name, index);
    return control != nullptr ? control->text() : QString();
}

void setRows(MainWindow& window, QStringView name, const QStringList& rows, int chosen) {
    platform::PopupMenu* menu = popup(window, name);
    if (menu == nullptr) return;
    menu->deleteAllRows();
    // The old rows go first, so filling the same menu twice does not double them. A chosen value
    // of -1 leaves no row selected.
    for (const QString& row : rows) menu->addRow(row);
    menu->setListIndex(chosen);
}

// The table of the wizard's record choice: each row carries it, whatever the titles are.
QString chosenTable(const MainWindow& window) {
    const platform::PopupMenu* tables = popup(window, u"PopupMenu4");
    // Without the menu, or with no row selected, the table is empty text, and databaseOf then
    // gives an empty database as well.
    if (tables == nullptr || tables->listIndex() < 0) return {};
    return tables->rowTag(tables->listIndex()).toString();
}

void PopupMenu4_Change(MainWindow& window) {
    const QString table = chosenTable(window);
    auto* chosen = window.control<platform::ListBox>(u"ListBox7");
    auto* fields = window.control<platform::ListBox>(u"ListBox6");
    // Both lists are looked up before either is cleared, so a missing one leaves the form as it
    // was.
    if (chosen == nullptr || fields == nullptr) return;
    // The fields picked so far and the title belong to the table just left, so they are dropped
    // along with its field list.
    chosen->deleteAllRows();
    fields->deleteAllRows();
    if (platform::Control* title = window.control(u"reportedit", 4)) title->setText(QString());
    // This has to run before the loop below, which copies its rows out of the list filled here:
    // column 0 is the text shown, column 1 the field's number.
    MainServices::current().imports->fillimportlist(window, *fields, table);
    // The selection and barcode choices list the same fields, each row tagged with its number,
    // and none chosen.
    for (const QStringView name : {u"PopupMenu6", u"PopupMenu5"}) {
        platform::PopupMenu* menu = popup(window, name);
        if (menu == nullptr) continue;
        menu->deleteAllRows();
        for (int row = 0; row < fields->rowCount(); ++row) {
            menu->addRow(fields->cell(row, 0));
            menu->setRowTag(row, fields->cell(row, 1));
        }
        menu->setListIndex(-1);
    }
}

// Takes the tags that openReportWizard puts on the record choice, compared exactly; "users" gives
// init::userbase, for example.
QString databaseOf(const QString& table) {
    if (table == u"items") return init::itemsbase;
    if (table == u"users") return init::userbase;
    if (table == u"locations") return init::locbase;
    return {};
}

// Margins, sizes and counts are handed on as typed; nothing is parsed or checked before
// buildQuickReport. The table is read once, so the table and database in the form always agree.
designer::QuickReportForm formOf(const MainWindow& window) {
    const QString table = chosenTable(window);
    designer::QuickReportForm form{.title = text(window, u"reportedit", 4),
                                   .table = table,
                                   .database = databaseOf(table),
                                   .pageWidth = text(window, u"reportedit", 8),
                                   .pageHeight = text(window, u"reportedit", 9),
                                   .leftMargin = text(window, u"reportedit", 0),
                                   .topMargin = text(window, u"reportedit", 1),
                                   .rows = text(window, u"reportedit", 2),
                                   .rowHeight = text(window, u"reportedit", 6),
                                   .columns = text(window, u"reportedit", 3),
                                   .columnWidth = text(window, u"reportedit", 7),
                                   .across = platform::sameText(text(window, u"PopupMenu9"), u"Across"),
                                   .barcodeField = text(window, u"PopupMenu5"),
                                   .barcodeHeight = text(window, u"reportedit", 10),
                                   .selectionField = text(window, u"PopupMenu6"),
                                   .comparison = text(window, u"PopupMenu7"),
                                   .typedValue = text(window, u"reportedit", 5)};
    // The menu's text gives only the field's name; its number is in the row tag. With no row
    // selected the number keeps the form's default.
    if (const platform::PopupMenu* selection = popup(window, u"PopupMenu6"); selection && selection->listIndex() >= 0)
        form.selectionNumber = selection->rowTag(selection->listIndex()).toString();
    const auto preset = std::find_if(kValueRows.begin(), kValueRows.end(), [&window](const QString& row) {
        return platform::sameText(row, text(window, u"PopupMenu8"));
    });
    form.value = designer::SelectionValue(std::max<qsizetype>(0, preset - kValueRows.begin()));
    if (const auto* fields = window.control<platform::ListBox>(u"ListBox7")) {
        // The list's row order becomes the order of the report's fields. Its columns run the other
        // way round from ListBox6: the number is in column 0 and the caption in column 1.
        for (int row = 0; row < fields->rowCount(); ++row)
            form.fields.push_back({.number = fields->cell(row, 0), .caption = fields->cell(row, 1)});
    }
    return form;
}

}  // namespace

// The whole report is built in memory first, so a form that cannot be built is told with its
// reason before any file is looked at.
void createquickreport(MainWindow& window) {
    const platform::Result<designer::QuickReport> report = designer::buildQuickReport(formOf(window));
    if (!report) {
        platform::responder().message(report.reason());
        return;
    }
    const QString folder = parselabels::layoutsFolder();
    const QString path = QDir(folder).filePath(report->fileName);
    // The question is asked only when the file exists, since the test stops at the first false
    // part. Declining leaves the old report and the form untouched.
    if (platform::fileExists(path) && !platform::responder().question(QStringLiteral(
                                          "This report already exists\rAre you sure you wish to overwrite it"))) {
        return;
    }
    // The old report stays whole until the new one is complete.
    if (const platform::Status written = platform::AtomicWriter::writeFile(path, report->text.toUtf8()); !written) {
        platform::responder().message(
            platform::withCause(QStringLiteral("The report could not be saved"), written.reason()));
    }
}

void registerWizardHandlers() {
    MainHandlers::set("PopupMenu4_Change", [](MainWindow& window, EventArgs&) {
        PopupMenu4_Change(window);
        return false;
    });
    MainHandlers::set("PopupMenu5_Open", [](MainWindow& window, EventArgs&) {
        // This single row lasts until a table change replaces it with that table's fields.
        setRows(window, u"PopupMenu5", {QStringLiteral("No Barcode")}, -1);
        return false;
    });
    MainHandlers::set("PopupMenu9_Open", [](MainWindow& window, EventArgs&) {
        // Row 0 is selected, so a form left alone reads as Across; formOf takes any other text as
        // not across.
        setRows(window, u"PopupMenu9", {QStringLiteral("Across"), QStringLiteral("Down")}, 0);
        return false;
    });
    MainHandlers::set("PopupMenu7_Open", [](MainWindow& window, EventArgs&) {
        setRows(window, u"PopupMenu7",
                {QStringLiteral("="), QStringLiteral("like"), QStringLiteral("<"), QStringLiteral(">")}, 0);
        return false;
    });
    MainHandlers::set("PopupMenu8_Open", [](MainWindow& window, EventArgs&) {
        setRows(window, u"PopupMenu8", kValueRows, 0);
        return false;
    });
}

}  // namespace ambrel::ui::reports
