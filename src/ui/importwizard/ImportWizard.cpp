#include "ui/importwizard/ImportWizard.h"

#include "core/EditRight.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "details/ItemLookup.h"
#include "import/HandheldSync.h"
#include "import/ImportFields.h"
#include "import/SeparatorGuess.h"
#include "navigation/CommandCodes.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/ScrollBar.h"
#include "platform/widgets/StaticText.h"
#include "ui/common/fieldnames.h"
#include "ui/main/ImportCommands.h"
#include "ui/main/MainHandlers.h"
#include "ui/main/MainServices.h"
#include "ui/main/MainWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

namespace ambrel::ui {

namespace {

using importstuff::ImportReport;

CancelProbe& cancelProbe() {
    static CancelProbe probe;
    return probe;
}

// Whether the operator holds the Control key to cancel a run, asked after every record.
class ControlKey {
public:
    bool held() {
        if (const CancelProbe& probe = cancelProbe()) return probe();
        // The keyboard as it is now: the run lets no key event through between its batches. Each
        // asking waits for the display's answer, which takes longer than writing a record: it is
        // asked at most every 50 ms, far less than a press of the key lasts.
        if (!asked_.isValid() || asked_.elapsed() >= kAskedEveryMs) {
            held_ = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
            asked_.start();
        }
        return held_;
    }

private:
    static constexpr qint64 kAskedEveryMs = 50;
    QElapsedTimer asked_;
    bool held_ = false;
};

QString controlText(const MainWindow& window, QStringView name) {
    const platform::Control* control = window.control(name);
    return control != nullptr ? control->text() : QString();
}

QStringList column(const MainWindow& window, QStringView list, int column) {
    QStringList cells;
    if (const auto* box = window.control<platform::ListBox>(list)) {
        for (int row = 0; row < box->rowCount(); ++row) cells.append(box->cell(row, column));
    }
    return cells;
}

importstuff::FieldLabels fieldLabels(const MainWindow& window) {
    return [&window](int member) {
        const platform::StaticText* label = window.Fieldlabel(member);
        return label != nullptr ? label->text() : QString();
    };
}

// The busy window for the life of an operation, closed on every way out.
class BusyWindow {
public:
    explicit BusyWindow(const QString& text) { databaseutils::busyMessage().show(text); }
    ~BusyWindow() { databaseutils::busyMessage().close(); }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;
    void setText(const QString& text) { databaseutils::busyMessage().setText(text); }
};

void tell(const QString& text) {
    if (!text.isEmpty()) platform::responder().message(text);
}

void toHomePage(MainWindow& window, bool focus) {
    window.TabPanel1().setValue(init::mainscreen);
    if (focus) window.activateWindow();
}

// The table that the wizard was opened for (menubuttons::importWizard keeps it), whatever the
// record titles begin with.
QString wizardTable(const MainWindow& window) { return importState(window).importtable; }

void stepPanel(MainWindow& window, QStringView panel, int step) {
    if (auto* pages = window.control<platform::PagePanel>(panel)) {
        pages->setValue(std::clamp(pages->value() + step, 0, std::max(0, pages->pageCount() - 1)));
    }
}

// The step buttons of both wizards: the report wizard's (0 to 10) and the import wizard's (11 to 18).
void BevelButton1_Action(MainWindow& window, int index) {
    switch (index) {
        case 0:
        case 3:
        case 6:
        case 9:
            return window.dobuttons(commands::ReportsPage);
        case 1:
        case 5:
        case 8:
            return stepPanel(window, u"PagePanel1", -1);
        case 4:
        case 7:
        case 10:
            return stepPanel(window, u"PagePanel1", 1);
        case 2:
            return MainServices::current().layouts->createquickreport(window);
        case 11:
        case 12:
        case 13:
            return window.MenuButton().push();
        case 14:
        case 15:
            return stepPanel(window, u"PagePanel2", 1);
        case 16:
        case 18:
            return stepPanel(window, u"PagePanel2", -1);
        case 17:
            if (const QString table = wizardTable(window); !table.isEmpty()) dbimport2(window, table);
            return;
        default:
            return;
    }
}

}  // namespace

void setCancelProbeForTests(CancelProbe probe) { cancelProbe() = std::move(probe); }

namespace {

// The report wizard's field list carries database column numbers; every other list the import's.
importstuff::FieldNumbers numbersFor(const MainWindow& window, const platform::ListBox& list) {
    return &list == window.control<platform::ListBox>(u"ListBox6") ? importstuff::FieldNumbers::Report
                                                                   : importstuff::FieldNumbers::Import;
}

}  // namespace

void ImportWizardCommands::fillimportlist(MainWindow& window, platform::ListBox& list, const QString& table) {
    list.deleteAllRows();
    const bool report = numbersFor(window, list) == importstuff::FieldNumbers::Report;
    if (!report && platform::sameText(table, u"items")) {
        if (auto* order = window.control<platform::PopupMenu>(u"PopupMenu10")) {
            order->deleteAllRows();
            for (const QString& row : importstuff::nameOrderRows(fieldLabels(window))) order->addRow(row);
            order->setListIndex(0);
        }
    }
    for (const importstuff::FieldRow& row :
         importstuff::fieldRows(table, numbersFor(window, list), fieldLabels(window)))
        list.addRow(QStringList{row.caption, row.number});
}

void ImportWizardCommands::fillfieldnamelist(MainWindow& window, platform::ListBox& list, const QString& table) {
    list.deleteAllRows();
    // The editor names the fields as the import knows them, whichever list it is given.
    const QList<importstuff::FieldRow> rows =
        importstuff::fieldRows(table, importstuff::FieldNumbers::Import, fieldLabels(window));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const importstuff::NameCells cells = importstuff::fieldNameCells(table, i);
        const QString& caption = rows.at(i).caption;
        list.addRow(QStringList{cells != importstuff::NameCells::New ? caption : QString(),
                                cells != importstuff::NameCells::Current ? caption : QString(), QString(),
                                rows.at(i).number});
    }
}

void ImportWizardCommands::loadfirstlineimport(MainWindow& window, platform::ListBox& list, const QString& path,
                                               int line) {
    // The tab-separated choice previews the file that a conversion left beside the program.
    const bool tabs = platform::sameText(controlText(window, u"PopupMenu1"), u"Tab Seperated");
    if (const auto rows = importstuff::previewRecord(tabs ? platform::appPath(u"tempcsv.csv") : path, line)) {
        // Another record of the file shows its values in the rows as the operator lined them up.
        QList<importstuff::FieldRow> linedUp;
        for (int row = 0; row < list.rowCount(); ++row) linedUp.append({list.cell(row, 0), list.cell(row, 1)});
        list.deleteAllRows();
        for (const importstuff::FieldRow& row : importstuff::keepLinedUp(linedUp, *rows))
            list.addRow(QStringList{row.caption, row.number});
    }
    if (auto* bar = window.control<platform::ScrollBar>(u"ScrollBar1")) bar->setValue(0);
    for (const QStringView name : {u"ListBox5", u"ListBox8"}) {
        if (auto* box = window.control<platform::ListBox>(name)) box->setScrollPosition(0);
    }
}

importstuff::ColumnMap readColumnMap(const MainWindow& window) {
    const auto* order = window.control<platform::PopupMenu>(u"PopupMenu10");
    return {.sources = column(window, u"ListBox5", 1),
            .targets = column(window, u"ListBox8", 1),
            .nameOrder = order != nullptr ? order->listIndex() : 0,
            .dateConversion = controlText(window, u"PopupMenu2")};
}

void dbimport2(MainWindow& window, const QString& table) {
    // Like every command that writes records.
    if (!init::checkEditRight()) return;
    const QString path = controlText(window, u"impofilename");
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        tell(QStringLiteral("Import cancelled no file chosen"));
        return toHomePage(window, false);
    }
    const auto* ignoreFirst = window.control<platform::CheckBox>(u"CheckBox5");
    const auto* lookUp = window.control<platform::CheckBox>(u"CheckBox8");
    const importstuff::ImportRequest request{
        .table = table,
        .path = path,
        .idWidth = importstuff::idWidthOf(controlText(window, u"PopupMenu3")),
        .skipFirstLine = ignoreFirst != nullptr && ignoreFirst->value(),
        .lookupMode = platform::sameText(table, u"items") && lookUp != nullptr && lookUp->value()};
    // A file of another separator would be written with its fields cut in the wrong places: the
    // operator decides first, and the page stays for another file.
    if (const std::optional<QString> separator = importstuff::otherSeparator(path);
        separator &&
        !platform::decide(
            {.text = *separator + QStringLiteral("\nImport it all the same, its fields separated by commas?")})) {
        return;
    }

    ImportReport report;
    {
        BusyWindow busy(QStringLiteral("Importing In Progress..."));
        // The CSV import's lookups: the operator is asked once, when the connection is down,
        // whether to go on without them.
        datastore::LookupBatch lookups(0, platform::decide);
        ControlKey control;
        const importstuff::ImportHooks hooks{.columnMap = [&window] { return readColumnMap(window); },
                                             .progress = [&busy](const QString& text) { busy.setText(text); },
                                             .pumpEvents = [] { platform::doEvents(-1); },
                                             .cancelRequested = [&control] { return control.held(); },
                                             .lookup =
                                                 [&lookups](const QString& code) {
                                                     const platform::Status looked = lookups.lookup(code);
                                                     platform::tell(looked);
                                                     return looked.ok();
                                                 }};
        report = importstuff::dbimport2(request, hooks);
    }
    if (report.cancelled) tell(QStringLiteral("Import cancelled\n") + report.cancelNote());
    tell(report.summary(QStringLiteral("import")));
    if (report.duplicates) tell(QStringLiteral("Duplicated id numbers were found. Could not update some records."));
    toHomePage(window, true);
}

void ImportWizardCommands::syncronisemobile(MainWindow& window, int mode) {
    const QString folder = importstuff::syncFolder(init::prefsdictionary.text(QStringLiteral("sptdata")));
    if (const platform::Status made = importstuff::makeSyncFolder(folder); !made) return tell(made.reason());

    if (mode == 1) {
        QStringList captions;
        for (const int member : {0, 1, 2, 3, 4, 5, 6, 8, 7}) captions.append(fieldLabels(window)(member));
        bool shown = false;
        // The busy window comes with the first item and closes by itself once events run again.
        const auto progress = [&shown](const QString& text) {
            if (shown) {
                databaseutils::busyMessage().setText(text);
            } else {
                databaseutils::busyMessage().showBriefly(text);
                shown = true;
            }
        };
        const platform::Status written = importstuff::exportForHandheld(
            {.folder = folder, .captions = captions, .dataList = platform::appPath(u"DataList"), .progress = progress});
        if (!written) tell(QStringLiteral("Mobile Syncronisation could not write its files:\n") + written.reason());
        return;
    }

    if (!init::checkEditRight()) return;
    if (!QFileInfo(QDir(folder).filePath(QString::fromUtf16(importstuff::kReturnFile))).isFile()) {
        tell(QStringLiteral("Mobile Syncronisation cancelled no file chosen"));
        return toHomePage(window, false);
    }
    ImportReport report;
    {
        BusyWindow busy(QStringLiteral("Mobile Syncronisation In Progress..."));
        report = importstuff::importFromHandheld(
            {.folder = folder, .progress = [&busy](const QString& text) { busy.setText(text); }});
    }
    if (report.records == 0 && !report.stopped) {
        tell(QStringLiteral("Mobile Syncronisation cancelled"));
    } else {
        tell(report.summary(QStringLiteral("synchronisation")));
    }
    if (report.duplicates) {
        tell(
            QStringLiteral("Duplicated id numbers were found. Could not update some records. Please check serial "
                           "number settings."));
    }
    toHomePage(window, true);
}

void installImportWizard() {
    MainServices::current().imports = std::make_shared<ImportWizardCommands>();
    // Nothing shows the button; pressing it from code opens the editor on the item fields.
    MainHandlers::set("PushButton2_Action", [](MainWindow& window, platform::EventArgs&) {
        fieldnames& editor = fieldnames::instance();
        editor.show();
        MainServices::current().imports->fillfieldnamelist(window, editor.need<platform::ListBox>(u"ListBox1"),
                                                           QStringLiteral("items"));
        return false;
    });
    MainHandlers::set("BevelButton1_Action", [](MainWindow& window, platform::EventArgs& args) {
        BevelButton1_Action(window, args.index);
        return false;
    });
}

}  // namespace ambrel::ui
