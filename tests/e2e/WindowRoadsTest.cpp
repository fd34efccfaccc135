// The program's windows and keys as an operator meets them on a desktop with a window manager,
// driven only through the X server: a menu shortcut pressed in the search box, a photograph saved
// after the operator went elsewhere, the designer's "Save any changes?" called off and its palette
// minimised, the busy window of the internet check over the settings window while the main window
// stands partly off the screen and gone before its message, the lookup's failure without it, the
// receipt's Print dialog with the busy window of a handheld batch out of its way and that receipt
// printed with the batch's lines,
// small things on screen (the empty overdue list, the menus, the palette's arrow), and an import
// cancelled and its long description edited inside on the item page. Each step leaves a screenshot
// in build/pictures/windows-*.png for a person to look at.
#include "Controls.h"
#include "RoadTest.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;
using namespace ambrel::e2e::controls;

// Window coordinates of the controls the roads use, from the windows' control tables; the main
// window's content lies under its menu bar, 19 high.
constexpr QPoint kNavigationMenu{115, 10};          // main window: the menu bar's "Navigation"
constexpr QRect kTitle{25, 4 + kMenuBar, 466, 26};  // main window: Toplabel
constexpr QPoint kCameraStart{387, 117};            // Webcam Import: PushButton1 "Start"
constexpr QPoint kCameraTake{387, 426};             // Webcam Import: PushButton3 "Take Picture"
constexpr QPoint kCameraSave{387, 466};             // Webcam Import: PushButton2 "Save Picture"
constexpr QPoint kLookupService{657, 211};          // settings window, internet page: mainprefs 32
constexpr QPoint kCheckConnection{287, 331};        // settings window, internet page: Box2 4
constexpr QPoint kPrintReceipt{210, 224};           // settings window, booking defaults: despatchnote
constexpr QPoint kPickerFirstRow{200, 176};         // list window: ListBox1's first row
constexpr QPoint kPickerSecondHeading{202, 156};    // list window: ListBox1's heading over column 1
constexpr QPoint kPickerSearch{231, 50};            // list window: TextField1, its search
constexpr QPoint kItemPicker{121, 165 + kMenuBar};  // main window, booking page: Canvas14 beside itemid
constexpr QPoint kItemId{206, 165 + kMenuBar};      // main window, booking page: itemid
constexpr QPoint kTextSizeArrow{198, 82};           // palette, text page: PopupArrow2 4 beside "Text Size"
constexpr QRect kTextSize{104, 71, 88, 14};         // palette, text page: rollovers 4, the size shown
constexpr QPoint kColour{160, 241 + kMenuBar};      // item page: Itemfield 4

class WindowRoadsTest : public ambrel::e2e::RoadTest {
protected:
    WindowRoadsTest() : RoadTest(u"windows"_s) {}

    // The main window's page title as the screen shows it.
    QImage title(const QString& main) {
        const QRect client = desktop_.clientArea(main);
        return desktop_.grab().copy(kTitle.translated(client.topLeft()));
    }
    // The window manager's state of a window: "Normal", "Iconic" or "Withdrawn".
    QString state(const QString& window) {
        return desktop_.run(u"xprop"_s, {u"-id"_s, window, u"WM_STATE"_s})
            .section(u"window state:"_s, 1)
            .section(u'\n', 0, 0)
            .trimmed();
    }
    void drag(const QString& window, QPoint from, QPoint to) {
        const QPoint half = (from + to) / 2;
        desktop_.xdotool({u"mousemove"_s, u"--window"_s, window, QString::number(from.x()), QString::number(from.y()),
                          u"mousedown"_s, u"1"_s, u"mousemove"_s, u"--window"_s, window, QString::number(half.x()),
                          QString::number(half.y()), u"mousemove"_s, u"--window"_s, window, QString::number(to.x()),
                          QString::number(to.y()), u"mouseup"_s, u"1"_s});
        ambrel::e2e::Desktop::settle();
    }
    void doubleClick(const QString& window, QPoint at) {
        desktop_.xdotool({u"mousemove"_s, u"--window"_s, window, QString::number(at.x()), QString::number(at.y()),
                          u"click"_s, u"--repeat"_s, u"2"_s, u"1"_s});
        ambrel::e2e::Desktop::settle();
    }

    // A window that waits for the operator stands above the busy window and wholly on the screen.
    void expectAboveAndOnScreen(const QString& question, const QString& busy) {
        EXPECT_TRUE(desktop_.above(question, busy)) << desktop_.stacking().join(u' ').toStdString();
        const ambrel::e2e::Desktop::Placement placed = desktop_.placement(question);
        EXPECT_TRUE(placed.area.contains(placed.frame)) << placed.frame.x() << "," << placed.frame.y() << " "
                                                        << placed.frame.width() << "x" << placed.frame.height();
    }

    // The reports page from home, the "Item List" report chosen and its Edit menu open.
    void openItemListsEditMenu(const QString& main) {
        desktop_.keys({u"ctrl+m"_s});
        desktop_.click(main, kReportsLabels);
        desktop_.click(main, kChooseType);
        desktop_.keys({u"Down"_s, u"Return"_s});  // "Reports"
        desktop_.click(main, kChooseLayout);
        // Address Label, Invoice, Item List.
        desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        desktop_.click(main, kEdit);
    }
    // A record made on its page (the page's shortcut, its ID and the field after it), saved as the
    // page is left for `then` (home by default).
    void newRecord(const QString& page, const QString& id, const QString& next, const QString& then = u"ctrl+m"_s) {
        desktop_.keys({page});
        desktop_.type(id);
        desktop_.keys({u"Tab"_s});
        desktop_.type(next);
        if (!then.isEmpty()) desktop_.keys({then});
    }

    // Receipts printed when booking out, kept with the settings window's OK; then the reader window,
    // the scans typed into it one a line, and the batch booked out to the first user of the list.
    // The reader window's id.
    std::optional<QString> bookOutWithReceipts(const QString& main, const QStringList& scans) {
        const std::optional<QString> settings = openSettings(main);
        if (!settings) return std::nullopt;
        desktop_.click(*settings, kDefaultSettings);
        desktop_.click(*settings, kPrintReceipt);
        desktop_.screenshot(u"receipt-on"_s);
        desktop_.click(*settings, kSettingsOK);
        if (!desktop_.waitUntilGone(*settings)) return std::nullopt;

        desktop_.activate(main);
        desktop_.click(main, kImport);
        // Import Items, Import Users, Import Locations, (a line), Import from Mobile, Export to
        // Mobile, Import from Mobile Reader.
        desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
        const std::optional<QString> reader = waitForAnother(main);
        if (!reader) return std::nullopt;
        desktop_.click(*reader, kReaderScans);
        for (qsizetype n = 0; n < scans.size(); ++n) {
            if (n > 0) desktop_.keys({u"Return"_s});
            desktop_.type(scans.at(n));
        }
        desktop_.screenshot(u"reader-scans"_s);
        desktop_.click(*reader, kProcessBarcodes);
        desktop_.keys({u"Down"_s, u"Return"_s});  // Book Items Out to Users
        const std::optional<QString> picker = waitForAnother(main, {*reader});
        if (!picker) return std::nullopt;
        doubleClick(*picker, kPickerFirstRow);
        return reader;
    }

    QStringList sql(const QString& database, const QString& statement) {
        return ambrel::e2e::queryDatabase(home_.path(), database, statement);
    }
    QByteArray layoutFile(const QString& name) {
        QFile file(QDir(home_.path()).filePath(u"LabelTemplates/"_s + name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }
};

// A photograph taken for a user and saved while another page is shown is refused aloud and kept;
// saved on the user's page, it is the user's. Then, the search box having the focus (as on most
// pages), a menu shortcut pressed there opens its page as the menu does, and the field's own Ctrl+U
// no longer empties it.
TEST_F(WindowRoadsTest, APhotographSavedElsewhereAndAShortcutInTheSearchBox) {
    const QString main = startInstalled({u"AMBREL_CAMERA=synthetic"_s});
    ASSERT_FALSE(main.isEmpty());
    // A user made on the user page; leaving the page saves it.
    desktop_.keys({u"ctrl+alt+n"_s});
    desktop_.type(u"U1"_s);
    for (const QString& field : {u"Mr"_s, u"Bob"_s, u"Khan"_s}) {
        desktop_.keys({u"Tab"_s});
        desktop_.type(field);
    }
    const auto userRegister = [&] {
        desktop_.activate(main);
        desktop_.click(main, kNavigationMenu);
        // Go to Main Menu, Book In-Out, List Overdue Items, Item Details, User Details.
        desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
    };

    // The user's page, its photograph taken, and the operator goes home with the camera open.
    userRegister();
    const QImage registerTitle = title(main);
    doubleClick(main, kFirstRow);
    desktop_.screenshot(u"user-page"_s);
    desktop_.click(main, kUserPhotograph);
    const std::optional<QString> camera = desktop_.waitForWindow(u"Webcam Import"_s, 20000, program_.processId());
    ASSERT_TRUE(camera) << desktop_.windowNames().join(u", ").toStdString();
    desktop_.click(*camera, kCameraStart);
    desktop_.click(*camera, kCameraTake);
    desktop_.screenshot(u"camera-picture-taken"_s);
    desktop_.activate(main);
    desktop_.keys({u"ctrl+m"_s});
    desktop_.activate(*camera);
    desktop_.click(*camera, kCameraSave);
    const std::optional<QString> told = waitForAnother(main, {*camera}, 10000);
    desktop_.screenshot(u"camera-saved-elsewhere"_s);
    EXPECT_TRUE(told) << "Save Picture away from the user said nothing";
    if (told) {
        desktop_.keys({u"Return"_s});
        EXPECT_TRUE(desktop_.waitUntilGone(*told));
    }
    EXPECT_EQ(desktop_.windowNames(program_.processId()), (QStringList{kMain, u"Webcam Import"_s}));
    EXPECT_EQ(sql(u"ambrelusers"_s, u"select ID from Pictures"_s), QStringList());

    // Back on the user, the same picture is saved; leaving the page stores it.
    userRegister();
    doubleClick(main, kFirstRow);
    desktop_.activate(*camera);
    desktop_.click(*camera, kCameraSave);
    EXPECT_TRUE(desktop_.waitUntilGone(*camera));
    desktop_.screenshot(u"camera-saved-on-its-user"_s);
    desktop_.activate(main);
    desktop_.keys({u"ctrl+m"_s});
    EXPECT_EQ(sql(u"ambrelusers"_s, u"select ID from Pictures"_s), QStringList{u"U1"_s});

    // The user register from the search box, as from the menu.
    ASSERT_NE(title(main), registerTitle);
    desktop_.click(main, kSearchBox);
    desktop_.type(u"drill"_s);
    desktop_.screenshot(u"search-box-typed"_s);
    desktop_.keys({u"ctrl+u"_s});
    desktop_.screenshot(u"ctrl-u-in-the-search-box"_s);
    EXPECT_EQ(title(main), registerTitle);

    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    EXPECT_EQ(program_.exitCode(), 0);
}

// The palette minimised by the window manager goes alone and comes back at the next click on the
// canvas. "Save any changes?" called off with Escape, with the box's close button and at Quit: the
// page, the edits and the palette stay, and the program goes on; Yes at last saves and leaves.
TEST_F(WindowRoadsTest, TheDesignersPaletteMinimisedAndItsQuestionCalledOff) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    openItemListsEditMenu(main);
    // Adjust Margins, Set As Default Layout, Create or Edit QuickReport/Label, Edit Layout.
    desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
    const std::optional<QString> palette = desktop_.waitForWindow(u"Properties"_s, 20000, program_.processId());
    ASSERT_TRUE(palette) << desktop_.windowNames().join(u", ").toStdString();
    const QByteArray shipped = layoutFile(u"Item List"_s);
    drag(main, kItemListTitle, kItemListTitle + QPoint(40, 12));
    desktop_.screenshot(u"designer-title-moved"_s);
    const QImage editing = title(main);

    // Minimised, the palette goes alone; the next click on the canvas brings it back.
    desktop_.xdotool({u"windowminimize"_s, *palette});
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"palette-minimised"_s);
    EXPECT_EQ(state(*palette), u"Iconic");
    EXPECT_EQ(state(main), u"Normal");
    desktop_.click(main, kItemListTitle);
    desktop_.screenshot(u"palette-back"_s);
    EXPECT_EQ(state(*palette), u"Normal");
    EXPECT_TRUE(desktop_.above(*palette, main));

    const auto calledOff = [&](const QString& step) {
        desktop_.screenshot(step);
        EXPECT_TRUE(desktop_.waitForWindow(u"Properties"_s, 5000, program_.processId())) << step.toStdString();
        EXPECT_EQ(title(main), editing) << step.toStdString();
        EXPECT_EQ(layoutFile(u"Item List"_s), shipped) << step.toStdString();
        EXPECT_EQ(program_.state(), QProcess::Running) << step.toStdString();
    };
    struct Way {
        const char* name;
        QStringList leave;
        QStringList answer;
    };
    const Way ways[] = {
        {"home-escape", {u"ctrl+m"_s}, {u"Escape"_s}},
        {"home-close-button", {u"ctrl+m"_s}, {u"alt+F4"_s}},
        {"quit-escape", {u"ctrl+q"_s}, {u"Escape"_s}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        desktop_.activate(main);
        desktop_.keys(way.leave);
        const std::optional<QString> box = waitForAnother(main, {*palette});
        ASSERT_TRUE(box);
        desktop_.screenshot(u"save-any-changes-"_s + QString::fromLatin1(way.name));
        desktop_.activate(*box);
        desktop_.keys(way.answer);
        EXPECT_TRUE(desktop_.waitUntilGone(*box));
        calledOff(u"called-off-"_s + QString::fromLatin1(way.name));
    }

    // Yes saves the edits and goes home.
    desktop_.activate(main);
    desktop_.keys({u"ctrl+m"_s});
    const std::optional<QString> box = waitForAnother(main, {*palette});
    ASSERT_TRUE(box);
    desktop_.activate(*box);
    desktop_.keys({u"Return"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*palette));
    EXPECT_NE(layoutFile(u"Item List"_s), shipped);
    EXPECT_NE(title(main), editing);
    desktop_.screenshot(u"saved-and-home"_s);

    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    EXPECT_EQ(program_.exitCode(), 0);
}

// The main window moved partly off the screen; the settings window's internet check waits for a
// lookup service that does not answer: its busy window stands inside the screen, above the settings
// window that asked for it, and goes before the message that the service went away. Ctrl+1 on an
// item page then says that it cannot connect, with no busy window behind the message.
TEST_F(WindowRoadsTest, TheInternetChecksBusyWindowOverTheSettingsWindow) {
    QTcpServer silent;  // takes the connection and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());

    // The lookup service set in the settings window and kept with its OK.
    std::optional<QString> settings = openSettings(main);
    ASSERT_TRUE(settings);
    desktop_.click(*settings, kInternetSettings);
    desktop_.click(*settings, kLookupService);
    desktop_.keys({u"ctrl+a"_s});
    desktop_.type(u"http://127.0.0.1:"_s + QString::number(silent.serverPort()));
    desktop_.screenshot(u"lookup-service"_s);
    desktop_.click(*settings, kSettingsOK);
    ASSERT_TRUE(desktop_.waitUntilGone(*settings));

    desktop_.xdotool({u"windowmove"_s, main, u"600"_s, u"60"_s});
    ambrel::e2e::Desktop::settle();
    const ambrel::e2e::Desktop::Placement mainPlaced = desktop_.placement(main);
    ASSERT_GT(mainPlaced.frame.right(), mainPlaced.area.right()) << "the main window is not partly off the screen";
    settings = openSettings(main);
    ASSERT_TRUE(settings);
    desktop_.click(*settings, kInternetSettings);
    desktop_.click(*settings, kCheckConnection);
    const std::optional<QString> busy = waitForAnother(main, {*settings});
    ASSERT_TRUE(busy) << "no busy window";
    desktop_.screenshot(u"busy-over-the-settings"_s);
    const ambrel::e2e::Desktop::Placement placed = desktop_.placement(*busy);
    EXPECT_TRUE(placed.area.contains(placed.frame))
        << placed.frame.x() << "," << placed.frame.y() << " " << placed.frame.width() << "x" << placed.frame.height();
    EXPECT_TRUE(desktop_.above(*busy, *settings));
    EXPECT_TRUE(desktop_.above(*busy, main));

    // The service goes away: the check says so wholly on the screen, its busy window gone before
    // the message.
    silent.close();
    const std::optional<QString> told = waitForAnother(main, {*settings, *busy}, 60000);
    ASSERT_TRUE(told);
    ambrel::e2e::Desktop::settle();
    desktop_.screenshot(u"check-ended"_s);
    EXPECT_TRUE(desktop_.waitUntilGone(*busy, 0)) << "the busy window stands behind the message";
    expectAboveAndOnScreen(*told, *settings);
    desktop_.activate(*told);
    desktop_.keys({u"Return"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*told));
    desktop_.activate(*settings);
    desktop_.click(*settings, kSettingsOK);
    ASSERT_TRUE(desktop_.waitUntilGone(*settings));

    // Ctrl+1 on an item page, the service gone: the lookup's failure, with no busy window behind it.
    desktop_.activate(main);
    desktop_.keys({u"ctrl+n"_s});
    desktop_.type(u"9780552154901"_s);
    desktop_.keys({u"ctrl+1"_s});
    const std::optional<QString> failed = waitForMessage(main, {}, 60000);
    ASSERT_TRUE(failed);
    desktop_.settle(*failed);
    desktop_.screenshot(u"lookup-failed"_s);
    const QString words = desktop_.read(*failed).simplified();
    EXPECT_TRUE(words.contains(u"check your internet connection"_s)) << words.toStdString();
    for (const auto& [id, name] : others(main, {*failed})) {
        EXPECT_FALSE(desktop_.isBusyWindow(id)) << "a busy window stands behind the message: " << name.toStdString();
    }
    desktop_.activate(*failed);
    desktop_.keys({u"Return"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*failed));
    EXPECT_TRUE(nothingMoreComes(main)) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
}

// Items imported from a file while the operator holds Control: the import stops at once and its
// message says how many records it wrote. The record written has a description of 86 characters,
// longer than the field's 50; a letter inside it deleted and typed again, a colour typed in small
// letters and the page left with Ctrl+M store the whole description and the colour with its
// capitals.
TEST_F(WindowRoadsTest, AnImportCancelledAndALongDescriptionEditedInside) {
    const QString description =
        u"Heavy Duty Cordless Hammer Drill With Two Batteries, Charger And Depth Gauge In A Case"_s;
    ASSERT_EQ(description.size(), 86);
    const QString file = QDir(home_.path()).filePath(u"drills.csv"_s);
    {
        QFile csv(file);
        ASSERT_TRUE(csv.open(QIODevice::WriteOnly));
        csv.write((u"L1,\""_s + description + u"\",Acme\r\nL2,Small drill,Acme\r\n"_s).toUtf8());
    }
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());

    // Import Items, the file chosen in the file dialog, and Import pressed with Control held down.
    ASSERT_TRUE(toTheImportsLastStep(main, file));
    desktop_.screenshot(u"import-options"_s);
    desktop_.xdotool({u"keydown"_s, u"ctrl"_s});
    desktop_.click(main, kRunImport);
    const std::optional<QString> cancelled = waitForAnother(main, {}, 60000);
    desktop_.xdotool({u"keyup"_s, u"ctrl"_s});
    ASSERT_TRUE(cancelled) << "no message";
    desktop_.screenshot(u"import-cancelled"_s);
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select itemfield0, itemfield1 from items"_s).join(u'\n').toStdString(),
              (u"L1|"_s + description).toStdString());
    desktop_.activate(*cancelled);
    desktop_.keys({u"Return"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*cancelled));

    // The item opened from its register; the tenth letter deleted and typed again.
    desktop_.activate(main);
    desktop_.keys({u"ctrl+i"_s});
    doubleClick(main, kFirstRow);
    desktop_.click(main, kDescription);
    desktop_.keys({u"ctrl+Home"_s});
    desktop_.keys(QStringList(10, u"Right"_s));
    desktop_.keys({u"BackSpace"_s});
    desktop_.type(description.mid(9, 1));
    desktop_.click(main, kColour);
    desktop_.type(u"dark green"_s);
    desktop_.screenshot(u"item-edited"_s);
    desktop_.keys({u"ctrl+m"_s});
    EXPECT_EQ(sql(u"ambrelitems"_s, u"select itemfield1, itemfield4 from items where itemfield0 = 'L1'"_s)
                  .join(u'\n')
                  .toStdString(),
              (description + u"|Dark Green"_s).toStdString());
    desktop_.keys({u"ctrl+i"_s});
    doubleClick(main, kFirstRow);
    desktop_.screenshot(u"item-opened-again"_s);

    desktop_.keys({u"ctrl+q"_s});
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    EXPECT_EQ(program_.exitCode(), 0);
}

}  // namespace

namespace {

// A handheld batch booked out with receipts on: the receipt's Print dialog opens with "Processing ...
// Please wait" out of its way, above the reader window and wholly on the screen, so that its fields
// and buttons take the operator's keys and clicks.
TEST_F(WindowRoadsTest, TheReceiptsPrintDialogOverTheBusyWindowOfAHandheldBatch) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    // A user and an item, each saved as its page is left.
    newRecord(u"ctrl+alt+n"_s, u"U1"_s, u"Ms"_s, {});
    newRecord(u"ctrl+n"_s, u"A1"_s, u"Drill"_s);

    const std::optional<QString> reader = bookOutWithReceipts(main, {u"A1"_s});
    ASSERT_TRUE(reader);

    const std::optional<QString> print = desktop_.waitForWindow(u"Print"_s, 30000, program_.processId());
    ASSERT_TRUE(print) << desktop_.windowNames(program_.processId()).join(u", ").toStdString();
    ambrel::e2e::Desktop::settle();
    // "Processing ... Please wait" gives way to the dialog, which stands wholly on the screen.
    EXPECT_TRUE(others(main, {*reader, *print}).isEmpty()) << "a busy window beside the Print dialog";
    desktop_.screenshot(u"print-dialog-without-processing"_s);
    expectAboveAndOnScreen(*print, *reader);

    // Cancelled, the receipt prints nothing; the batch ends and says so.
    desktop_.activate(*print);
    desktop_.keys({u"Escape"_s});
    EXPECT_TRUE(desktop_.waitUntilGone(*print));
    const std::optional<QString> done = waitForAnother(main, {*reader}, 30000);
    ASSERT_TRUE(done);
    desktop_.screenshot(u"batch-processed"_s);
    desktop_.activate(*done);
    desktop_.keys({u"Return"_s});
    EXPECT_EQ(sql(u"ambrellog"_s, u"select itemid, userid from log"_s), QStringList{u"A1|U1"_s});
}

// A handheld batch booked out with receipts on, in the program's first run on a fresh application
// folder: the receipt printed to a file lists the batch's lines under the number they were booked
// with, for the batch's user.
TEST_F(WindowRoadsTest, TheReceiptOfAHandheldBatchListsTheBatchsLines) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    newRecord(u"ctrl+alt+n"_s, u"U1"_s, u"Ms"_s, {});
    newRecord(u"ctrl+n"_s, u"I2"_s, u"Drill"_s, {});
    newRecord(u"ctrl+n"_s, u"I3"_s, u"Saw"_s);

    const std::optional<QString> reader = bookOutWithReceipts(main, {u"I2"_s, u"I3"_s});
    ASSERT_TRUE(reader);

    const QString pdf = QDir(home_.path()).filePath(u"receipt.pdf"_s);
    const QByteArray receipt = printToFile(pdf, u"batch-receipt-print"_s);
    ASSERT_TRUE(receipt.startsWith("%PDF-"));
    const std::optional<QString> done = waitForAnother(main, {*reader}, 30000);
    if (done) {
        desktop_.activate(*done);
        desktop_.keys({u"Return"_s});
    }
    const QStringList booked = sql(u"ambrellog"_s, u"select itemid, userid, dispnum from log order by itemid"_s);
    ASSERT_EQ(booked.size(), 2) << booked.join(u", ").toStdString();
    const QString number = booked.first().section(u'|', 2);
    EXPECT_EQ(booked, (QStringList{u"I2|U1|"_s + number, u"I3|U1|"_s + number}));
    const QString text = pdfText(receipt);
    for (const QString& expected :
         {u"Shipping Receipt"_s, u"Transaction ID: "_s + number, u"User ID: U1"_s, u"I2"_s, u"I3"_s}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " in:\n" << text.toStdString();
    }
    QProcess::execute(u"pdftoppm"_s, {u"-png"_s, u"-r"_s, u"50"_s, u"-singlefile"_s, pdf,
                                      QStringLiteral(AMBREL_PICTURE_FOLDER) + u"/windows-batch-receipt"_s});
}

// Small faults mended, as the screen shows them: the empty overdue list under its own heading, the
// Navigation menu's rows, the Choose Layout menu after "Set As Default Layout", the reports page's
// layout kept over a popular list, and the palette's sizes opened from the arrow beside "Text Size".
TEST_F(WindowRoadsTest, SmallThingsOnScreen) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    // An item, saved as its page is left, and nothing overdue.
    newRecord(u"ctrl+n"_s, u"A1"_s, u"Drill"_s);
    desktop_.keys({u"ctrl+i"_s});
    const QImage itemRegister = title(main);
    desktop_.keys({u"ctrl+o"_s});
    desktop_.screenshot(u"overdue-list-empty"_s);
    // Its own heading, not the item register's over an empty list.
    EXPECT_NE(title(main), itemRegister);
    desktop_.click(main, kNavigationMenu);
    desktop_.screenshot(u"navigation-menu"_s);
    desktop_.keys({u"Escape"_s});

    openItemListsEditMenu(main);
    desktop_.keys({u"Down"_s, u"Down"_s, u"Return"_s});  // Adjust Margins, Set As Default Layout
    EXPECT_TRUE(QFileInfo::exists(QDir(home_.path()).filePath(u"LabelTemplates/Default Layout"_s)));
    desktop_.click(main, kChooseLayout);
    desktop_.screenshot(u"choose-layout-after-set-as-default"_s);
    desktop_.keys({u"Escape"_s});

    // A popular list, and the reports page again with its own layout.
    desktop_.keys({u"ctrl+m"_s});
    desktop_.click(main, kPopular);
    desktop_.keys({u"Down"_s, u"Return"_s});
    desktop_.screenshot(u"popular-list"_s);
    desktop_.keys({u"ctrl+r"_s});
    desktop_.screenshot(u"reports-page-after-a-popular-list"_s);

    // The designer's palette: the arrow beside "Text Size" opens the sizes.
    desktop_.click(main, kEdit);
    // Adjust Margins, Set As Default Layout, Create or Edit QuickReport/Label, Edit Layout.
    desktop_.keys({u"Down"_s, u"Down"_s, u"Down"_s, u"Down"_s, u"Return"_s});
    const std::optional<QString> palette = desktop_.waitForWindow(u"Properties"_s, 20000, program_.processId());
    ASSERT_TRUE(palette) << desktop_.windowNames().join(u", ").toStdString();
    desktop_.click(main, kItemListTitle);
    const auto sizeShown = [&] {
        return desktop_.grab().copy(kTextSize.translated(desktop_.clientArea(*palette).topLeft()));
    };
    const QImage before = sizeShown();
    desktop_.click(*palette, kTextSizeArrow);
    desktop_.screenshot(u"palette-text-sizes"_s);
    desktop_.keys({u"Down"_s, u"Return"_s});  // 8
    desktop_.screenshot(u"palette-size-chosen"_s);
    EXPECT_NE(sizeShown(), before) << "the arrow opened no sizes";

    // Quit saves the changed layout when asked.
    desktop_.activate(main);
    desktop_.keys({u"ctrl+q"_s});
    if (const std::optional<QString> box = waitForAnother(main, {*palette}, 10000)) {
        desktop_.activate(*box);
        desktop_.keys({u"Return"_s});
    }
    ASSERT_TRUE(ambrel::e2e::hasEnded(program_, 60000));
    EXPECT_EQ(program_.exitCode(), 0);
}

// The item picker of the booking page sorted by its second heading, and then the other way by a
// second press: its first row is the item that the list's own sort of the descriptions puts first,
// and the pick books that item out; then the picker's own search picks the item it finds.
TEST_F(WindowRoadsTest, TheItemPickerSortedByAHeadingOffersTheFirstItemOfThatOrder) {
    const QString main = startInstalled();
    ASSERT_FALSE(main.isEmpty());
    newRecord(u"ctrl+alt+n"_s, u"U1"_s, u"Ms"_s, {});
    newRecord(u"ctrl+n"_s, u"A1"_s, u"Saw"_s, {});
    newRecord(u"ctrl+n"_s, u"A2"_s, u"Axe"_s, {});
    newRecord(u"ctrl+n"_s, u"A3"_s, u"Drill"_s);
    // Sorted by a press of the heading, or two; then the picker's own search, whose Return in its
    // field lists the items that hold the text.
    struct Pick {
        int presses;
        QString search;
        QString item;
    };
    for (const Pick& pick : {Pick{1, {}, u"A2"_s}, Pick{2, {}, u"A1"_s}, Pick{0, u"rill"_s, u"A3"_s}}) {
        SCOPED_TRACE(pick.item.toStdString());
        desktop_.keys({u"ctrl+b"_s});
        desktop_.type(u"U1"_s);
        desktop_.keys({u"Return"_s});
        desktop_.click(main, kItemPicker);
        const std::optional<QString> picker = waitForAnother(main);
        ASSERT_TRUE(picker);
        for (int press = 0; press < pick.presses; ++press) desktop_.click(*picker, kPickerSecondHeading);
        if (!pick.search.isEmpty()) {
            desktop_.click(*picker, kPickerSearch);
            desktop_.type(pick.search);
            desktop_.keys({u"Return"_s});
        }
        const QString shown = pick.search.isEmpty() ? u"sorted-"_s + QString::number(pick.presses) : u"searched"_s;
        desktop_.screenshot(u"item-picker-"_s + shown);
        doubleClick(*picker, kPickerFirstRow);
        ASSERT_TRUE(desktop_.waitUntilGone(*picker));
        // The picked ID in the item field: its Return books it out, the due-back date's Return too.
        desktop_.click(main, kItemId);
        desktop_.keys({u"End"_s, u"Return"_s, u"Return"_s});
        desktop_.screenshot(u"item-picked-booked-"_s + shown);
        EXPECT_EQ(sql(u"ambrellog"_s, u"select itemid, userid from curlist where itemid = '%1'"_s.arg(pick.item)),
                  QStringList{pick.item + u"|U1"_s});
    }
}

}  // namespace
