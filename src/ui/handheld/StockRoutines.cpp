/*
 * Carries out the reader window's batch and stock commands by joining the stock routines to the
 * windows. A command takes the scans of the box or a scan file, runs the routine with hooks for
 * progress, questions and cancelling, and then tells the report. Scan files run under a BusyRun,
 * while batches write the stamp of each line into the reader window, where WindowStamps reads it
 * back for bookings made through the desk. A batch that was stopped leaves the window open, and
 * one that ran to its end closes it before the report is told.
 */
#include "ui/handheld/StockRoutines.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "core/MainMod.h"
#include "data/BusyMessage.h"
#include "desk/Asking.h"
#include "desk/BookingDesk.h"
#include "desk/HandheldBatch.h"
#include "details/ItemLookup.h"
#include "import/Importstuff.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "stock/BatchImport.h"
#include "stock/BatchRun.h"
#include "stock/Components.h"
#include "stock/StockCounts.h"
#include "ui/common/ListWindow.h"
#include "ui/common/Waiting.h"
#include "ui/handheld/ReaderBatch.h"
#include "ui/handheld/mobilewindow.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainLabelLink.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace ambrel::ui {

namespace {

// Empty until setBatchSales() is called, which batchinout() tests. Being a static inside a
// function, it exists at its first use, whatever the order in which other statics are built.
std::function<void(const QStringList&)>& batchSales() {
    static std::function<void(const QStringList&)> sales;
    return sales;
}

// Without a value the real keyboard counts; setModifiersForTests() puts a fixed state in its
// place.
std::optional<Qt::KeyboardModifiers>& modifierOverride() {
    static std::optional<Qt::KeyboardModifiers> modifiers;
    return modifiers;
}

// The keyboard as it is now: a long run lets no key event through between its records.
bool held(Qt::KeyboardModifier key) {
    const Qt::KeyboardModifiers now = modifierOverride().value_or(QGuiApplication::queryKeyboardModifiers());
    return now.testFlag(key);
}

// A name that the main window does not have is passed over silently.
void setMainText(QStringView name, const QString& text) {
    if (platform::Control* field = MainWindow::instance().control(name)) field->setText(text);
}

// A file of the application folder named by a reader window command, or the one the operator picks.
QString chosenFile(const QString& file) {
    // Only a named file is looked for in the application folder; a picked one keeps the path that
    // the dialog gives. An empty path, as from a dialog without a choice, is dealt with in
    // runOnFile().
    if (!file.isEmpty()) return platform::appPath(file);
    return platform::responder().openFile({.filter = QStringLiteral("Text files (*.txt *.csv);;All files (*)")});
}

void noFileChosen() {
    platform::responder().message(QStringLiteral("Update cancelled no file chosen"));
    MainWindow::instance().TabPanel1().setValue(init::mainscreen);
}

// The busy window of a long run, up from the start to the end of the run, and the run's hooks.
class BusyRun {
public:
    // The import state and the busy window go together for as long as the object lives. The
    // destructor undoes both, also when the routine leaves by an exception.
    explicit BusyRun(const QString& text) : text_(text) {
        datastore::import = datastore::ImportState::Running;
        databaseutils::busyMessage().show(text);
    }
    ~BusyRun() {
        databaseutils::busyMessage().close();
        datastore::import = datastore::ImportState::None;
    }
    // A copy would close the window and reset the state at its own end, while the run still goes
    // on.
    BusyRun(const BusyRun&) = delete;
    BusyRun& operator=(const BusyRun&) = delete;

    // Holding Ctrl asks for the stop. It is a state of the key and not an event, so it must be
    // down at the moment when the routine asks.
    stock::RunHooks hooks() const {
        return {.progress = [](const QString& text) { databaseutils::busyMessage().setText(text); },
                .pumpEvents = [] { platform::doEvents(); },
                .cancelRequested = [] { return held(Qt::ControlModifier); },
                // A file that was run to its end before: the operator says whether it is run again,
                // before anything is under way.
                .runAgain =
                    [text = text_](const platform::Question& question) {
                        // The busy window is taken away for the question and put back afterwards
                        // with the same text, whatever the answer, since the destructor closes it
                        // in both cases.
                        databaseutils::busyMessage().close();
                        const bool again = desk::ask(question);
                        databaseutils::busyMessage().show(text);
                        return again;
                    }};
    }

private:
    QString text_;
};

// What went wrong on the way that the run did not stop for, told after it.
void tellFailures(const QString& heading, const QStringList& failures) {
    if (failures.isEmpty()) return;
    platform::responder().message(heading + u'\n' + failures.join(u'\n'));
}

// A report layout listed on the record-list page.
void createreport(const QString& layout, int mode) {
    MainWindow& w = MainWindow::instance();
    // The old rows go before the new layout is run, so findings of an earlier list do not mix with
    // these.
    w.ListBox1().deleteAllRows();
    setMainText(u"layoutname", QString());
    // The findings have no count: an earlier register's count would read as theirs.
    setMainText(u"countfiel", QString());
    if (mode == 0) w.TabPanel1().setValue(3);
    // Starts the listing at the first record; a position left over from paging through another
    // list would skip rows.
    importstuff::currentstartrecord = 0;
    runListLayout(layout, std::nullopt);
    // The focus is set last, when the page is in front and the rows are there.
    if (mode == 0) w.ListBox1().setFocus();
}

// A long run on a scan file under the busy window; its report, after "Import cancelled" when the
// operator stopped it and the notes of the run. Nothing when there was no file or the run failed
// (told).
template <class Report>
std::optional<Report> runOnFile(
    const QString& file, const QString& busyText,
    const std::function<platform::Result<Report>(const QString& path, const stock::RunHooks& hooks)>& routine) {
    const QString path = chosenFile(file);
    // Covers a cancelled dialog as well as a named file that does not exist; both are told as no
    // file chosen.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        noFileChosen();
        return std::nullopt;
    }
    // The inner function limits the life of the BusyRun: the busy window is closed and the import
    // state reset before the messages below appear.
    platform::Result<Report> report = [&] {
        const BusyRun busy(busyText);
        return routine(path, busy.hooks());
    }();
    if (!report) {
        // The file can still be gone when the routine opens it, after the test above; the operator
        // reads the same message then.
        if (report.code() == platform::Code::NotFound) {
            noFileChosen();
        } else {
            platform::tell(report.status());
        }
        return std::nullopt;
    }
    // A cancelled run still returns its report, since what was done before the stop has to be
    // shown and counted by the caller.
    if (report->cancelled) platform::responder().message(QStringLiteral("Import cancelled"));
    platform::tell(report.status());
    return std::move(report).value();
}

void runCounts(const QString& file, stock::CountDirection direction) {
    // Both directions share this path and differ only in the value handed to applyCounts().
    const std::optional<stock::CountReport> report =
        runOnFile<stock::CountReport>(file, QStringLiteral("Quantity Importing In Progress..."),
                                      [direction](const QString& path, const stock::RunHooks& hooks) {
                                          return stock::applyCounts(path, direction, hooks);
                                      });
    if (!report) return;
    // Items that the run created are added to the record page's number. This comes before the
    // failures are told, and it also applies to a cancelled run, whose report lists what it made
    // until then.
    recordPageState(MainWindow::instance()).currentitem += report->newItems;
    tellFailures(QStringLiteral("These counts could not be written:"), report->failures);
}

void runCheck(const QString& file, stock::CheckKind kind) {
    const std::optional<stock::CheckReport> report =
        runOnFile<stock::CheckReport>(file, QStringLiteral("Component Checking In Progress..."),
                                      [kind](const QString& path, const stock::RunHooks& hooks) {
                                          return stock::checkComponents(path, kind, hooks);
                                      });
    if (!report) return;
    tellFailures(QStringLiteral("The stock of these items could not be changed:"), report->failures);
    // Without findings no report page is opened, and the operator stays on the page that was in
    // front.
    if (report->lines.isEmpty()) return;
    platform::doEvents(10);
    // The counted check has a layout of its own. Mode 0 brings the record-list page to the front.
    createreport(kind == stock::CheckKind::Counted ? QStringLiteral("MissingList2") : QStringLiteral("MissingList"), 0);
}

// The list of IDs not on file, which the operator may save.
void showMissingList(const QStringList& ids) {
    // This window is a single shared one, which also serves as the user picker in batchbooking(),
    // so its button, heading and rows are set anew each time. It is hidden while it is filled.
    ListWindow& list = ListWindow::instance();
    list.hide();
    list.import = 1;
    list.need(u"PushButton1").setText(QStringLiteral("Save List"));
    list.ListBox1().deleteAllRows();
    list.need(u"StaticText1").setText(QStringLiteral("Missing ID's from database"));
    for (const QString& id : ids) list.ListBox1().addRow(id);
    list.show();
}

// The end of a batch: the IDs not on file, and the refusals that each line met.
void tellBatchReport(const stock::BatchReport& report) {
    if (!report.unknownUsers.isEmpty()) {
        platform::responder().message(QStringLiteral("No Such User - ") +
                                      report.unknownUsers.join(QStringLiteral(", ")) +
                                      QStringLiteral(" -Imported anyway"));
    }
    if (!report.refusals.isEmpty()) {
        QStringList lines;
        for (const stock::BatchRefusal& refusal : report.refusals) {
            lines << QStringLiteral("Line %1 (%2): %3").arg(refusal.line).arg(refusal.id, refusal.text);
        }
        platform::responder().message(QStringLiteral("These lines were not booked:\n") + lines.join(u'\n'));
    }
    // A status that converts to false is a failure, so this tells only when something went wrong
    // with the journal.
    if (!report.journalLeft) platform::tell(report.journalLeft);
    // These lines were recognised from an earlier run and not booked twice; the operator is told,
    // so that the smaller number of bookings does not surprise.
    if (report.alreadyBooked > 0) {
        platform::responder().message(
            QStringLiteral("%1 lines were booked by an earlier run of this batch and were left alone.")
                .arg(report.alreadyBooked));
    }
    if (!report.unknownItems.isEmpty()) {
        platform::responder().message(QStringLiteral("Some ") + init::data1title +
                                      QStringLiteral("s Are Missing From The Database - Now providing a list"));
        showMissingList(report.unknownItems);
    }
}

// A batch stopped by a failure: where, and what it booked; the window stays open for another run.
// Stopped because the operator would not book without the journal: what was booked, if anything.
void tellStopped(const stock::BatchReport& report) {
    // Declined is the operator's own choice and not a fault, so it is not told at all when nothing
    // had been booked.
    if (report.failure.code() == platform::Code::Declined) {
        if (report.booked == 0) return;
        platform::responder().message(platform::withCause(QStringLiteral("The batch stopped at line %1: %2 lines were "
                                                                         "booked before it.")
                                                              .arg(report.failedLine)
                                                              .arg(report.booked),
                                                          report.failure.reason()));
        return;
    }
    // Without its journal, a second run cannot tell the lines already booked.
    const QString again = report.journalKept
                              ? QStringLiteral("Running the same batch again books only the lines not yet booked.")
                              : QStringLiteral(
                                    "Its journal was not kept: running the same batch again books those "
                                    "lines again.");
    platform::responder().message(
        platform::withCause(QStringLiteral("The batch stopped at line %1: %2 lines were booked before it. ")
                                    .arg(report.failedLine)
                                    .arg(report.booked) +
                                again,
                            report.failure.reason()));
}

// The steps hold a reference to the window, so they may be used only while it exists; both batch
// commands call them within one run and close the window afterwards.
stock::BatchSteps batchSteps(mobilewindow& window) {
    return {.decisions = desk::batchDecisions(),
            .endBatch =
                [](const QString& userId, const QString& number) {
                    MainWindow& w = MainWindow::instance();
                    // The user goes into the main window's field before the batch is ended there,
                    // so that the field and the user handed over agree.
                    w.userid().setText(userId);
                    // The documents are the batch's, whatever the booking page shows meanwhile.
                    w.multiitemmodeendbatch(userId, number);
                },
            .stamp =
                [&window](const QString& date, const QString& time) {
                    // Set for the line being booked; bookings made through the desk read the same
                    // two fields by way of WindowStamps.
                    window.gbdate = date;
                    window.gbtime = time;
                },
            .withoutJournal = desk::ask};
}

// "Processing" with the line and the count of lines, on the reader window's status line.
std::function<void(qsizetype, qsizetype)> progressLine(mobilewindow& window) {
    // The control is looked up once and kept by reference in the returned function, which must
    // therefore not outlive the window.
    platform::Control& status = window.need(u"ScreenText", 5);
    return [&status](qsizetype line, qsizetype count) {
        status.setText(QStringLiteral("Processing %1 of %2").arg(line).arg(count));
    };
}

void finished(mobilewindow& window) { window.need(u"ScreenText", 5).setText(QStringLiteral("Finished")); }

// The codes of the box looked up on the internet; those not found replace the scans in the box.
// False when the operator chose to stop.
bool lookUpBox(mobilewindow& window, stock::CodeForm form) {
    datastore::LookupBatch lookups(1, platform::decide);
    const stock::LookedUpItems looked = stock::lookUpScannedItems(
        window.scannedLines(), lookups, progressLine(window),
        [](const platform::Status& status) { platform::tell(status); }, form);
    // With nothing left over the box keeps its scans as they were. Otherwise the codes not found
    // take their place, so a further lookup tries only those.
    if (!looked.leftOver.isEmpty()) {
        window.EditField1().setText(looked.leftOver);
        platform::responder().message(
            QStringLiteral("The items left in the box to the left were not found automatically"));
    }
    // Codes that were not found do not make this false; only the operator's stop does.
    return !looked.stopped;
}

class StockRoutines final : public ReaderBatch {
public:
    bool batchbooking(mobilewindow& window, int direction) override {
        // The scans are read once at the start, so the batch works on this copy even if the box
        // changes during the run.
        const QStringList lines = window.scannedLines();
        // Booking in uses neither the picker nor a discount or due-back date, and starts with user
        // "0000".
        stock::BatchOptions options{.bookOut = direction == 1, .firstUser = QStringLiteral("0000")};
        if (options.bookOut) {
            if (held(Qt::AltModifier)) {
                // With Alt held the first scan names the user and booking starts at the line after
                // it: from 0042, A1, A2 the user is 0042 and A1 is the first item. value(0) gives
                // an empty text for an empty box, which falls back to "0000".
                options.firstUser = lines.value(0).trimmed().isEmpty() ? QStringLiteral("0000") : lines.value(0);
                options.firstLine = 1;
            } else {
                MainWindow& w = MainWindow::instance();
                // The target must be set before the picker opens, since the choice is read below
                // from the main window's user field.
                bookingpage::pickTarget(w).imposcre = 1;
                ListWindow& picker = ListWindow::instance();
                picker.datalist = QStringLiteral("ambreluser");
                picker.getcustomerlist();
                picker.showModal();
                // The handheld window is the import screen again once the user is picked.
                bookingpage::pickTarget(w).imposcre = 1;
                // Cancelling the picker ends the command before anything is booked; the reader
                // window stays open with its scans.
                if (init::cancelled == 1) return false;
                options.firstUser = w.userid().text();
            }
            // The target is read again rather than assumed, because the Alt way does not set it.
            // Without import screen 1 no discount is passed.
            if (bookingpage::pickTarget(MainWindow::instance()).imposcre == 1)
                options.discount = window.need(u"discount").text();
            // The due-back field counts only while its part of the window is visible, so a hidden
            // date is not applied.
            if (window.need(u"due").visible()) options.dueBack = window.need(u"dueback").text();
        }
        Waiting::instance().show();
        const stock::BatchReport report = stock::runBatchBooking(lines, options, batchSteps(window));
        // The waiting window is closed before the report is told, so that it does not stand over
        // the messages.
        Waiting::instance().close();
        if (report.stopped()) {
            tellStopped(report);
            return false;
        }
        // The window is closed only after the run, since the steps write to it until then.
        window.close();
        tellBatchReport(report);
        return true;
    }

    bool timedbatchprocess(mobilewindow& window, int kind) override {
        const QStringList lines = window.scannedLines();
        // The lines are run as time-stamped scans only when they belong to the reader's import
        // screen.
        const bool stamped = bookingpage::pickTarget(MainWindow::instance()).imposcre == 1;
        const stock::BatchReport report = stock::runTimedBatch(lines, kind, stamped, batchSteps(window));
        // As in batchbooking(), a stopped batch keeps the window and its scans for another run,
        // and false holds back the completion message.
        if (report.stopped()) {
            tellStopped(report);
            return false;
        }
        window.close();
        QGuiApplication::restoreOverrideCursor();
        tellBatchReport(report);
        return true;
    }

    bool itemautoimport(mobilewindow& window, int mode) override {
        Waiting::instance().show();
        bool ran = true;
        // Mode 1 adds the codes as new items without looking them up; the other mode searches the
        // internet and leaves in the box what it does not find.
        if (mode == 1) {
            const platform::Result<stock::ImportedItems> imported =
                stock::importNewItems(window.scannedLines(), progressLine(window));
            if (!imported) {
                platform::tell(imported.status());
                // Only a failure of the whole import counts as not run. Single items that could
                // not be added are listed, and the result stays true.
                ran = false;
            } else {
                tellFailures(QStringLiteral("These items could not be added:"), imported->failures);
                platform::responder().message(QStringLiteral("The items have been imported and set as NEW items"));
            }
        } else {
            ran = lookUpBox(window, stock::CodeForm::Scanned);
        }
        finished(window);
        Waiting::instance().close();
        return ran;
    }

    void missingcomps(mobilewindow& window) override {
        // The whole line is taken as the code here, where itemautoimport() uses the scanned form.
        // Whether the operator stopped does not matter, as this command has no result.
        std::ignore = lookUpBox(window, stock::CodeForm::WholeLine);
        finished(window);
    }

    void batchinout(mobilewindow& window) override {
        // As long as no sales function is set, the base class tells that batch sales are not
        // there, and the window stays open with its scans.
        if (!batchSales()) return ReaderBatch::batchinout(window);
        // The scans are handed over before the window is closed, because they are read from its
        // box.
        batchSales()(window.scannedLines());
        window.close();
    }

    void updatecounts(const QString& file) override { runCounts(file, stock::CountDirection::Add); }
    void removecounts(const QString& file) override { runCounts(file, stock::CountDirection::Remove); }
    void checkcomponents(const QString& file) override { runCheck(file, stock::CheckKind::Plain); }
    void checkcomponents2(const QString& file) override { runCheck(file, stock::CheckKind::Counted); }
};

// The reader window's stamp of the line being booked, for bookings made through the desk.
class WindowStamps final : public desk::HandheldBatch {
public:
    QString gbdate() const override {
        // Asks for the existing window only, so that a booking made without the reader does not
        // create one; the stamp is empty then.
        const mobilewindow* w = mobilewindow::existingInstance();
        return w != nullptr ? w->gbdate : QString();
    }
    QString gbtime() const override {
        const mobilewindow* w = mobilewindow::existingInstance();
        return w != nullptr ? w->gbtime : QString();
    }
};

}  // namespace

// Attaches the item to the user entered on the main window, or takes it off when unlink is not 0.
// The outcome says which of the two fields it concerns, and the focus goes there for a correction;
// only when it concerns neither is the booking screen reset.
void dbattachcomponent(int unlink) {
    MainWindow& w = MainWindow::instance();
    const datastore::CheckOutcome outcome = stock::attachComponent(w.userid().text(), w.itemid().text(), unlink != 0);
    platform::tell(outcome.status);
    if (outcome.about == datastore::BookingInput::User) return w.userid().setFocus();
    if (outcome.about == datastore::BookingInput::Item) return w.itemid().setFocus();
    w.resetbookingscreen();
}

// True only when the reorder list was put on the page. A failed check is told and gives false, as
// does having no item at the reorder level, and in both cases the page in front is left as it was.
bool checkreorders() {
    const platform::Result<bool> any = stock::itemsAtReorderLevel();
    if (!any) {
        platform::tell(any.status());
        return false;
    }
    if (!*any) return false;
    // Both fields are emptied before the list is run, so that entries from an earlier search do
    // not stay beside it. A missing control is passed over.
    if (platform::Control* field = MainWindow::instance().control(u"labstart", 3)) field->setText(QString());
    if (platform::Control* field = MainWindow::instance().control(u"labstart", 2)) field->setText(QString());
    MainWindow::instance().ListBox1().deleteAllRows();
    importstuff::currentstartrecord = 0;
    runListLayout(QStringLiteral("Reorder Levels"), std::nullopt);
    // The page is brought to the front only after the layout has filled it.
    MainWindow::instance().TabPanel1().setValue(3);
    return true;
}

// An empty function takes batch sales away again, and batchinout() goes back to its message.
void setBatchSales(std::function<void(const QStringList& lines)> sales) { batchSales() = std::move(sales); }

// Passing nullopt returns to the real keyboard; a test that leaves its value set would affect the
// Ctrl and Alt checks that follow.
void setModifiersForTests(std::optional<Qt::KeyboardModifiers> modifiers) { modifierOverride() = modifiers; }

// One object for the whole program, which fits setReaderBatch(), as that does not take ownership.
// It keeps no state of its own between commands.
ReaderBatch& stockRoutines() {
    static StockRoutines routines;
    return routines;
}

desk::HandheldBatch& readerWindowStamps() {
    static WindowStamps stamps;
    return stamps;
}

}  // namespace ambrel::ui
