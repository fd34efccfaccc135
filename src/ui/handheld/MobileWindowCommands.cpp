// The reader window's buttons and its "Process Barcodes" menu.
#include "core/BookingMode.h"
#include "core/Init.h"
#include "core/RecordWords.h"
#include "navigation/BookingMenus.h"
#include "platform/Application.h"
#include "platform/AtomicWriter.h"
#include "platform/Files.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/ContextualMenu.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "ui/handheld/ReaderBatch.h"
#include "ui/handheld/ReaderTypes.h"
#include "ui/handheld/mobilewindow.h"
#include "ui/main/BookingPage.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui {

namespace {

// These texts are both the menu rows and what navmenu_Action compares the chosen row with, so a
// change of wording here keeps the two in step.
const QString kImportWithLookup = QStringLiteral("Import New Item Data With Internet Lookup");
const QString kImportWithoutLookup = QStringLiteral("Import New Item Data Without Internet Lookup");
const QString kMissingComponents = QStringLiteral("Find Missing Components");
const QString kAddStock = QStringLiteral("Add Items To Stock (Inventory)");
const QString kRemoveStock = QStringLiteral("Remove Items From Stock (Inventory)");
const QString kMissingStock = QStringLiteral("Find Missing Stock (Inventory)");

// The Box2 member "Process Barcodes", whose menu is the only one NavMenu holds.
constexpr int kProcessBarcodes = 8;

}  // namespace

// The menu is emptied and built again at each press, because its rows depend on the booking mode
// and on the record words in force at that moment. The choice itself arrives later in
// navmenu_Action.
bool mobilewindow::Box2_MouseDown(int index, int, int) {
    if (index != kProcessBarcodes) return false;
    navlistchoice = kProcessBarcodes;
    auto& menu = need<platform::ContextualMenu>(u"navmenu");
    menu.deleteAllRows();
    const BookingModeRow& mode = currentBookingModeRow();
    const auto words = init::RecordWords::inForce();
    switch (mode.readerLead) {
        case MenuLead::Process:
            menu.addRow(navigation::processRow(words));
            break;
        case MenuLead::Attendance:
            menu.addRow(navigation::attendanceRow(words));
            break;
        case MenuLead::None:
            break;
        case MenuLead::Combined:
        case MenuLead::OutThenIn:
        case MenuLead::InThenOut:
            menu.addRow(navigation::bookOutRow(words));
            menu.addRow(navigation::bookInRow(words));
            break;
    }
    menu.addRow(QStringLiteral("-"));
    // A mode with shortMenus ends at the "-" row; the import, component and stock rows are left
    // out.
    if (!mode.shortMenus) {
        for (const QString& row :
             {kImportWithLookup, kImportWithoutLookup, kMissingComponents, kAddStock, kRemoveStock, kMissingStock}) {
            menu.addRow(row);
        }
    }
    menu.popup();
    return false;
}

// Finds the command by the row's text, not by its position, since the rows differ from mode to
// mode. The lead rows are made again from the words in force, so they match as long as those words
// have not changed since the menu was built. A text that matches no row does nothing.
void mobilewindow::navmenu_Action(const QString& item) {
    const auto words = init::RecordWords::inForce();
    ReaderBatch& batch = readerBatch();
    // The message appears only when the batch returns true. With words.I as "Item" it reads "Items
    // have been processed".
    const auto processed = [&](bool ran) {
        if (ran) platform::responder().message(words.I + QStringLiteral("s have been processed"));
    };
    const auto imported = [&](bool ran) {
        if (ran) platform::responder().message(words.I + QStringLiteral("s have been imported"));
    };
    // The number picks the variant of the routine: 1 for process and 0 for attendance here, 0 for
    // in and 1 for out in batchbooking. In itemautoimport 0 means with the internet lookup and 1
    // without it.
    if (platform::sameText(item, navigation::processRow(words))) return processed(batch.timedbatchprocess(*this, 1));
    if (platform::sameText(item, navigation::attendanceRow(words))) return processed(batch.timedbatchprocess(*this, 0));
    if (platform::sameText(item, navigation::bookInRow(words))) return processed(batch.batchbooking(*this, 0));
    if (platform::sameText(item, navigation::bookOutRow(words))) return processed(batch.batchbooking(*this, 1));
    if (platform::sameText(item, kImportWithLookup)) return imported(batch.itemautoimport(*this, 0));
    if (platform::sameText(item, kImportWithoutLookup)) return imported(batch.itemautoimport(*this, 1));
    // Adding and removing stock have a file each, while the two searches share autoimport.txt. The
    // comparison in handOver therefore never sets scans to be added against scans removed earlier.
    if (platform::sameText(item, kMissingComponents)) {
        return handOver(QStringLiteral("autoimport.txt"), &ReaderBatch::checkcomponents, false);
    }
    if (platform::sameText(item, kAddStock)) {
        return handOver(QStringLiteral("autoimport3.txt"), &ReaderBatch::updatecounts, true);
    }
    if (platform::sameText(item, kRemoveStock)) {
        return handOver(QStringLiteral("autoimport2.txt"), &ReaderBatch::removecounts, true);
    }
    if (platform::sameText(item, kMissingStock)) {
        return handOver(QStringLiteral("autoimport.txt"), &ReaderBatch::checkcomponents2, false);
    }
}

// The index is the Box2 member given in mobileWindowRows. Member 8 does its work on the press, in
// Box2_MouseDown, so its release falls through to the default.
void mobilewindow::Box2_MouseUp(int index, int, int) {
    ReaderBatch& batch = readerBatch();
    switch (index) {
        case 0:
            return closeWindow();
        case 1:
            // Unlike the same import chosen from the menu, the result is dropped here and no
            // closing message is shown by this window.
            std::ignore = batch.itemautoimport(*this, 0);
            return;
        case 2:
            return batch.batchinout(*this);
        case 4:
            return handOver(QStringLiteral("autoimport.txt"), &ReaderBatch::checkcomponents, false);
        case 3:
            return handOver(QStringLiteral("autoimport3.txt"), &ReaderBatch::updatecounts, true);
        case 7:
            return handOver(QStringLiteral("autoimport2.txt"), &ReaderBatch::removecounts, true);
        case 31:
            return downloaddata();
        case 32: {
            // The Clear of the serial model chosen.
            const ReaderType* type = readerType();
            // readerType() may give null; the test before the model keeps that case from being
            // dereferenced and sends it to cleartarrow().
            return type != nullptr && type->model == SerialModel::Quenby ? clearscanner() : cleartarrow();
        }
        case 33:
            return settime();
        case 34:
            return downloadquenby1();
        default:
            return;
    }
}

// The data box, trimmed and ended by one CR, in a file of the application folder for a stock
// routine; the window closes after the routine. A file that cannot be written ends the command, told.
// A file that holds these scans already is left as it is: the same scans sent again (after a count
// whose answer was lost) are the same file, which the routine does not apply twice.
void mobilewindow::handOver(const QString& file, void (ReaderBatch::*routine)(const QString&), bool home) {
    // The main window turns to its main screen before the file is written, so this happens even
    // when the write then fails.
    if (home) MainWindow::instance().TabPanel1().setValue(init::mainscreen);
    // A box holding "123\r\n456\r\n" gives the bytes "123\r\n456\r". An empty box gives a single
    // CR, and the routine is still run on it.
    const QByteArray bytes = (EditField1().text().trimmed() + u'\r').toUtf8();
    const QString path = platform::appPath(file);
    const platform::Result<QByteArray> there = platform::readBinaryFile(path);
    // The && reads *there only after a successful read, so a file that is missing or unreadable
    // goes on to the write.
    if (const platform::Status written =
            there && *there == bytes ? platform::Status::success() : platform::AtomicWriter::writeFile(path, bytes);
        !written) {
        platform::responder().message(
            QStringLiteral("The scans could not be written to %1.\n%2").arg(file, written.reason()));
        // Leaving before the routine and before close() keeps the window open with the scans still
        // in the box for another try.
        return;
    }
    platform::doEvents(10);
    (readerBatch().*routine)(file);
    close();
}

// The Close button's way out: it remembers the chosen reader type and resets imposcre when a main
// window exists. handOver calls close() directly and does none of this.
void mobilewindow::closeWindow() {
    init::prefsdictionary.setValue(QStringLiteral("mobilereader"), PopupMenu1().text());
    if (MainWindow* w = MainWindow::existingInstance()) bookingpage::pickTarget(*w).imposcre = 0;
    need(u"due").setVisible(false);
    close();
}

void mobilewindow::missingcomps() { readerBatch().missingcomps(*this); }

}  // namespace ambrel::ui
