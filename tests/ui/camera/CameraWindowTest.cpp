// The camera window on synthetic cameras: opening, the device list, preview, Take and Save into the
// record on screen, hiding and showing again, closing, a camera that goes away, the settings dialog.
#include "ui/camera/CameraFixture.h"

#include "core/Datastore.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Grab.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "support/NeededControls.h"
#include "ui/camera/CameraSettings.h"
#include "ui/camera/RealCaptureCanvas.h"
#include "ui/camera/WebCam.h"
#include "ui/camera/camwindow.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <QDir>
#include <QPainter>
#include <QTimer>

#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace ambrel::ui {
namespace {

// Works the window through its named controls and reads back what it shows. The helpers
// dereference the control they look up, so a name must exist in the window.
class CameraWindowTest : public CameraFixture {
protected:
    static void press(camwindow& w, const char16_t* button) { w.control<platform::Button>(button)->push(); }
    static bool enabled(camwindow& w, const char16_t* button) { return w.control(button)->enabled(); }
    static platform::ListBox& list(camwindow& w) { return *w.control<platform::ListBox>(u"ListBox1"); }
    // What the canvas shows, as the operator sees it.
    static QImage shown(camwindow& w) { return platform::grabImage(w.capture()); }
    // Counts the pixels of pure blue, the colour of the canvas while it has no frame. An empty
    // canvas of 160 by 120 gives 19200.
    static int blue(const QImage& picture) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) count += picture.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
        return count;
    }
};

TEST_F(CameraWindowTest, ItOpensOnTheLivePictureOfTheCamera) {
    camwindow& w = photograph();
    ASSERT_TRUE(w.buildStatus().ok()) << w.buildStatus().reason().toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), u"Webcam Import");
    EXPECT_EQ(w.contentSize(), QSize(685, 508));
    struct Row {
        const char16_t* control;
        const char16_t* text;
        bool enabled;
    };
    const Row rows[] = {{u"PushButton1", u"&Start", true},
                        {u"PushButton2", u"Save Picture", false},
                        {u"PushButton3", u"Take Picture", false},
                        {u"PushButton4", u"Cancel", true},
                        {u"PushButton5", u"Settings", true},
                        {u"StaticText2", u"1. If you wish to change any settings click here.", true},
                        {u"StaticText7", u"Picture Width", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(QString::fromUtf16(row.control).toStdString());
        EXPECT_EQ(w.control(row.control)->text(), QString::fromUtf16(row.text));
        EXPECT_EQ(w.control(row.control)->enabled(), row.enabled);
    }
    // The list stays hidden, yet it is filled and has a selected row, as the other tests read it.
    EXPECT_FALSE(list(w).visible());
    EXPECT_FALSE(w.control(u"Canvas1")->visible());
    RealCaptureCanvas& canvas = w.capture();
    EXPECT_EQ(canvas.bounds(), QRect(337, 174, 160, 120));
    EXPECT_TRUE(canvas.BlueScreenCaption.isEmpty());
    EXPECT_TRUE(canvas.pollTimer->running());
    EXPECT_EQ(canvas.pollTimer->duration(), 0.01);
    EXPECT_EQ(blue(shown(w)), 160 * 120);  // no frame yet: the blue screen, without a caption

    // Polls by hand instead of waiting for the timer, so exactly this call brings the first frame.
    canvas.Idle();
    // The expected picture is synthetic frame 0, scaled in the same way to the size of the canvas;
    // another transformation mode could change the pixel compared below.
    const QImage frame = capture::syntheticFrame(capture::kSourceSize, 0)
                             .scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The limit is 4800 of 19200 pixels and not zero, which leaves room for blue in the picture
    // itself.
    EXPECT_LT(blue(shown(w)), 160 * 120 / 4);
    // Both sides are compared in the centre. The grab is first brought to RGB32, because pixel()
    // includes the alpha byte and another format could differ there alone.
    EXPECT_EQ(shown(w).convertToFormat(QImage::Format_RGB32).pixel(80, 60), frame.pixel(80, 60));

    QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
    EXPECT_TRUE(platform::grabToPng(w, QStringLiteral(AMBREL_PICTURE_FOLDER "/camwindow-preview.png")).ok());
}

TEST_F(CameraWindowTest, TheListHoldsEveryCameraAndSelectsTheAvailableOnes) {
    using capture::SyntheticCamera;
    struct Case {
        const char* name;
        std::vector<SyntheticCamera> cameras;
        // A row is the name, the number of inputs, " - " and then each input after a space. Desk
        // with Lens and Slot becomes "Desk2 -  Lens Slot"; B without inputs ends after the dash.
        QStringList rows;
        // The first camera that is not busy: row 1 when row 0 is busy, and -1 when there is no
        // camera.
        int selected;
        QString caption;
    };
    const Case cases[] = {
        {"none", {}, {}, -1, u"No Active Device"_s},
        {"one with two inputs",
         {{.name = u"Desk"_s, .inputs = {u"Lens"_s, u"Slot"_s}}},
         {u"Desk2 -  Lens Slot"_s},
         0,
         {}},
        {"the first busy",
         {{.name = u"A"_s, .busy = true}, {.name = u"B"_s, .inputs = {}}},
         {u"A1 -  Moving Pattern"_s, u"B0 - "_s},
         1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The backend has to be replaced before the window opens, since the window takes its
        // cameras from the one installed then.
        useCameras({.cameras = c.cameras});
        camwindow& w = photograph();
        QStringList rows;
        for (int row = 0; row < list(w).rowCount(); ++row) rows << list(w).cell(row, 0);
        EXPECT_EQ(rows, c.rows);
        EXPECT_EQ(list(w).listIndex(), c.selected);
        EXPECT_EQ(w.capture().BlueScreenCaption, c.caption);
        // Start stays enabled even without a camera; pressing it then gives a message.
        EXPECT_TRUE(enabled(w, u"PushButton1"));
        // Closing, not hiding, makes the next case open the window afresh on its own cameras.
        w.close();
    }
}

// The page on screen when the window opens decides which of the three record pictures receives the
// image. Each case walks the buttons in order: Start enables Take Picture, and a taken picture
// enables Save Picture.
TEST_F(CameraWindowTest, TakeAndSaveGiveThePictureToTheRecordOfThePageItWasOpenedFrom) {
    struct Case {
        int page;
        const char16_t* title;
        datastore::PagePicture* picture;
        const char16_t* canvas;
    };
    const Case cases[] = {{MainWindow::UserPage, u"User Details", &datastore::currentpicture2, u"Canvas11"},
                          {MainWindow::ItemPage, u"Item Details", &datastore::CurrentPicture, u"Canvas8"},
                          {MainWindow::LocationPage, u"Location Details", &datastore::currentpicture3, u"Canvas12"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.title).toStdString());
        MainWindow& page = MainWindow::instance();
        // The last case's picture is no pending edit here: the page switch goes ahead.
        recordPageState(page).update = 0;
        page.TabPanel1().setValue(c.page);
        page.Toplabel().setText(QString::fromUtf16(c.title));
        for (datastore::PagePicture* each :
             {&datastore::CurrentPicture, &datastore::currentpicture2, &datastore::currentpicture3}) {
            // All three are emptied, so a picture found after the save can only come from this
            // case.
            each->load(QImage());
        }
        camwindow& w = photograph();
        press(w, u"PushButton1");
        EXPECT_TRUE(enabled(w, u"PushButton3"));
        EXPECT_FALSE(enabled(w, u"PushButton2"));  // nothing taken yet
        EXPECT_FALSE(enabled(w, u"PushButton1"));

        press(w, u"PushButton3");
        const QImage taken = WebCam::campic;
        // The size is that of the canvas on screen. The test stops here on a mismatch, because the
        // cut-out below relies on it.
        ASSERT_EQ(taken.size(), QSize(160, 120));
        EXPECT_TRUE(enabled(w, u"PushButton2"));
        // The preview is the centre of the picture, 114 by 120, scaled to the small canvas.
        const QImage preview = w.control<platform::Canvas>(u"Canvas2")->backdrop();
        ASSERT_EQ(preview.size(), QSize(87, 92));
        // (160 - 114) / 2 = 23 columns fall away on each side. 114 by 120 has nearly the
        // proportions of 87 by 92, so the scaling hardly distorts the picture.
        const QImage centre =
            taken.copy(23, 0, 114, 120).scaled(87, 92, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The middle pixel, 87 / 2 = 43 and 92 / 2 = 46 rounded down, stands for the whole
        // preview.
        EXPECT_EQ(preview.pixelColor(43, 46), centre.pixelColor(43, 46));

        press(w, u"PushButton2");
        EXPECT_EQ(c.picture->image(), taken);
        for (datastore::PagePicture* other :
             {&datastore::CurrentPicture, &datastore::currentpicture2, &datastore::currentpicture3}) {
            if (other != c.picture) {
                EXPECT_TRUE(other->isNull());
            }
        }
        EXPECT_TRUE(c.picture->changed());
        // The save marks the record as edited, which is why the next case resets the flag before
        // it switches pages.
        EXPECT_EQ(recordPageState(page).update, 1);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(responder_.messages(), QStringList());
    }
}

// A window left open while the operator went elsewhere saves the picture only into the record it
// was opened for, when its page shows that record again; anywhere else nothing is stored, the
// operator is told, and the window keeps the picture.
TEST_F(CameraWindowTest, SavePictureStoresOnlyIntoTheRecordItWasTakenFor) {
    MainWindow& main = MainWindow::instance();
    // Brings a record on screen without the datastore: it turns to the page and writes the ID into
    // that page's own field. Pages other than the item page use the user field.
    const auto show = [&main](int page, const QString& id) {
        main.TabPanel1().setValue(page);
        main.control(page == MainWindow::ItemPage ? u"Itemfield"_s : u"Userfield"_s, 0)->setText(id);
    };
    const QString notSaved =
        u"The picture was not saved: it was taken for the user U1, which is no longer on "
        u"screen. Show the user U1 again and press Save Picture."_s;
    struct Case {
        const char* name;
        // What the operator does between Take Picture and Save Picture. The item with the ID U1
        // shows that the ID alone is not enough: the page has to match as well.
        std::function<void()> elsewhere;
        bool stored;
    };
    const Case cases[] = {
        {"the home page", [&] { main.TabPanel1().setValue(MainWindow::HomePage); }, false},
        {"another user", [&] { show(MainWindow::UserPage, u"U2"_s); }, false},
        {"an item of the same ID", [&] { show(MainWindow::ItemPage, u"U1"_s); }, false},
        {"back on the user",
         [&] {
             main.TabPanel1().setValue(MainWindow::HomePage);
             show(MainWindow::UserPage, u"U1"_s);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(MainWindow::UserPage, u"U1"_s);
        recordPageState(main).update = 0;
        datastore::currentpicture2.load(QImage());
        datastore::CurrentPicture.load(QImage());
        // Messages add up over the cases, and each case compares the whole list.
        responder_.clear();
        camwindow& w = photograph();
        press(w, u"PushButton1");
        press(w, u"PushButton3");
        // Kept before the operator moves on, to show later that the window still holds this very
        // picture.
        const QImage taken = WebCam::campic;
        c.elsewhere();
        press(w, u"PushButton2");
        if (c.stored) {
            EXPECT_EQ(responder_.messages(), QStringList());
            EXPECT_EQ(datastore::currentpicture2.image(), taken);
            EXPECT_EQ(recordPageState(main).update, 1);
            EXPECT_FALSE(w.isVisible());
        } else {
            EXPECT_EQ(responder_.messages(), QStringList{notSaved});
            EXPECT_TRUE(datastore::currentpicture2.isNull());
            EXPECT_TRUE(datastore::CurrentPicture.isNull());
            EXPECT_EQ(recordPageState(main).update, 0);
            EXPECT_TRUE(w.isVisible());
            // The refused picture is still there, so the operator can go back to U1 and save it
            // without taking another.
            EXPECT_EQ(WebCam::campic, taken);
        }
        // After a refusal the window is still open for U1. Hiding it makes the next photograph a
        // new showing.
        w.hide();
    }

    // "Photograph" on another record while the window is open: the picture taken before is
    // dropped, never offered to that record.
    show(MainWindow::UserPage, u"U1"_s);
    camwindow& w = photograph();
    // Start is not pressed here: the window was only hidden since the last case, and Take Picture
    // stays enabled across a hiding.
    press(w, u"PushButton3");
    ASSERT_TRUE(enabled(w, u"PushButton2"));
    show(MainWindow::UserPage, u"U2"_s);
    // The window is already open, so w still refers to it; this call only turns it to the user U2.
    photograph();
    EXPECT_TRUE(WebCam::campic.isNull());
    EXPECT_FALSE(enabled(w, u"PushButton2"));
}

// Cancel hides the window and stops its polling but keeps the window itself, so references to it
// and its canvas stay valid for the second showing.
TEST_F(CameraWindowTest, HiddenItStopsAndEachShowingStartsWithoutAPicture) {
    MainWindow::instance().TabPanel1().setValue(MainWindow::ItemPage);
    camwindow& w = photograph();
    press(w, u"PushButton1");
    press(w, u"PushButton3");
    ASSERT_FALSE(WebCam::campic.isNull());
    press(w, u"PushButton4");  // Cancel
    RealCaptureCanvas& canvas = w.capture();
    EXPECT_FALSE(canvas.pollTimer->running());
    EXPECT_FALSE(canvas.VideoPreview());
    const qint64 frames = cameras_->framesDelivered(0);
    // Lets events run so that a poll timer left running would have the chance to fetch a frame;
    // the count must stay where it was.
    platform::doEvents(50);
    EXPECT_EQ(cameras_->framesDelivered(0), frames);

    // The next "Photograph": the same window, running again, with nothing to save.
    camwindow& again = photograph();
    EXPECT_EQ(&again, &w);
    EXPECT_TRUE(canvas.pollTimer->running());
    EXPECT_TRUE(canvas.VideoPreview());
    EXPECT_TRUE(WebCam::campic.isNull());
    EXPECT_FALSE(enabled(w, u"PushButton2"));
    // Start was pressed before the window was hidden, so the next showing offers Take Picture at
    // once, without a second Start.
    EXPECT_TRUE(enabled(w, u"PushButton3"));
    EXPECT_TRUE(w.control<platform::Canvas>(u"Canvas2")->backdrop().isNull());
    canvas.Idle();
    // Compared with the count from before the hiding, so the frame must be a new one and not the
    // last one kept.
    EXPECT_GT(cameras_->framesDelivered(0), frames);
}

TEST_F(CameraWindowTest, ClosingGivesTheCameraBackAndTheNextOpeningTakesItAgain) {
    camwindow& w = photograph();
    EXPECT_TRUE(cameras_->held(0));
    w.close();
    // Closing releases the camera at once, without waiting for the test's end. From here on w is
    // not used; the test goes on with what photograph returns.
    EXPECT_FALSE(cameras_->held(0));
    camwindow& again = photograph();
    EXPECT_TRUE(cameras_->held(0));
    // One row and not two: the list holds the cameras of this opening only.
    EXPECT_EQ(list(again).rowCount(), 1);
    EXPECT_EQ(list(again).listIndex(), 0);
    again.capture().Idle();
    QImage picture = again.capture().GrabPicture(160, 120);
    EXPECT_EQ(picture.size(), QSize(160, 120));
}

TEST_F(CameraWindowTest, TakePicturePressedAgainDuringItsGrabTakesOnePicture) {
    camwindow& w = photograph();
    press(w, u"PushButton1");
    w.capture().StopPollTimer();  // only the grabs read frames
    const qint64 before = cameras_->framesDelivered(0);
    // The second press arrives while the first grab lets events run.
    QTimer::singleShot(0, &w, [&w] { press(w, u"PushButton3"); });
    press(w, u"PushButton3");
    // Runs the queued press at the latest here, so the count below is final. It rises by one only
    // if the second press took no frame of its own.
    platform::doEvents();
    EXPECT_EQ(cameras_->framesDelivered(0), before + 1);
    EXPECT_FALSE(WebCam::campic.isNull());
}

TEST_F(CameraWindowTest, ACameraUnpluggedDuringThePreviewIsToldOnce) {
    // Two frames arrive and then the camera is gone, so the five ticks below reach well past the
    // unplugging.
    useCameras({.cameras = {{.framesBeforeUnplug = 2}}});
    camwindow& w = photograph();
    RealCaptureCanvas& canvas = w.capture();
    QList<capture::Code> errors;
    // The window's own handler is kept and called from the new one; replacing it alone would
    // suppress the message that the test expects.
    const auto told = canvas.Error;
    canvas.Error = [&](capture::Code code) {
        errors << code;
        told(code);
    };
    // Calling Idle directly goes past the timer, so the single message does not depend on the
    // timer having stopped in time.
    for (int tick = 0; tick < 5; ++tick) canvas.Idle();
    // Codes are negative errno values. value(0) gives 0 for an empty list, so a missing error
    // fails the comparison instead of reading out of range.
    EXPECT_EQ(errors.value(0), -ENODEV);
    EXPECT_EQ(responder_.messages(), QStringList{u"The camera stopped sending pictures.\nNo such device"_s});
    EXPECT_FALSE(canvas.pollTimer->running());
    // Taking a picture still works with the last frame; nothing crashes.
    press(w, u"PushButton1");
    press(w, u"PushButton3");
    EXPECT_EQ(WebCam::campic.size(), QSize(160, 120));
}

// Without a camera Start says so and leaves Take Picture off; a Take Picture that gets no picture
// says why. The blue screen's caption stands whole inside the canvas.
TEST_F(CameraWindowTest, WithoutACameraStartAndTakePictureSaySo) {
    useCameras({.cameras = {}});
    camwindow& w = photograph();
    press(w, u"PushButton1");
    EXPECT_EQ(responder_.messages(), QStringList{u"No camera is connected: there is nothing to start."_s});
    EXPECT_FALSE(enabled(w, u"PushButton3"));
    EXPECT_TRUE(enabled(w, u"PushButton1"));
    responder_.clear();
    // The button is still disabled, so its handler is called directly to reach the message for a
    // grab without a camera.
    w.PushButton3_Action();
    EXPECT_EQ(responder_.messages(), QStringList{u"No picture was taken.\nNo camera is connected."_s});
    EXPECT_TRUE(WebCam::campic.isNull());
    EXPECT_FALSE(enabled(w, u"PushButton2"));
    QDir().mkpath(QStringLiteral(AMBREL_PICTURE_FOLDER));
    EXPECT_TRUE(platform::grabToPng(w, QStringLiteral(AMBREL_PICTURE_FOLDER "/camwindow-no-camera.png")).ok());
}

TEST_F(CameraWindowTest, TheSettingsDialogMovesTheCanvasToTheChosenCamera) {
    useCameras({.cameras = {{.name = u"Front"_s}, {.name = u"Back"_s, .inputs = {u"Wide"_s, u"Tele"_s}}}});
    camwindow& w = photograph();
    EXPECT_EQ(w.capture().VideoDeviceName(), u"Front");
    // Has to be set before the button is pressed: the callback does its work while the modal
    // dialog is open, inside the press below.
    responder_.onModal([](QObject* window) {
        auto* dialog = dynamic_cast<CameraSettings*>(window);
        ASSERT_NE(dialog, nullptr);
        auto& devices = *dialog->control<platform::PopupMenu>(u"Devices");
        ASSERT_EQ(devices.rowCount(), 2);
        EXPECT_EQ(devices.listIndex(), 0);
        // The device is chosen before the input. Front has a single default input, so a second
        // input row belongs to Back only.
        devices.setListIndex(1);
        dialog->control<platform::PopupMenu>(u"Inputs")->setListIndex(1);
        dialog->control<platform::Button>(u"OK")->push();
    });
    press(w, u"PushButton5");
    EXPECT_EQ(w.capture().VideoDeviceName(), u"Back");
    EXPECT_EQ(w.capture().VideoDeviceSelected(), 1);
    // Changing cameras releases the old one and takes the new one; the window never needs both.
    EXPECT_FALSE(cameras_->held(0));
    EXPECT_TRUE(cameras_->held(1));
    // Cancel changes nothing.
    responder_.onModal([](QObject* window) { dynamic_cast<CameraSettings*>(window)->Cancel_Action(); });
    // The dialog opens on Back this time, and cancelling must leave that choice as it is.
    press(w, u"PushButton5");
    EXPECT_EQ(w.capture().VideoDeviceName(), u"Back");
}

TEST_F(CameraWindowTest, EveryControlItsHandlersNeedIsInTheRowsOfItsWindow) {
    camwindow& w = photograph();
    testing::expectNeededControlsExist(w, {{"src/ui/camera/camwindow.cpp", ""}});
    // The handlers of the camera window also use controls of the main window, so that window is
    // checked against the same source.
    testing::expectNeededControlsExist(MainWindow::instance(), {{"src/ui/camera/camwindow.cpp", "window."}});
    responder_.onModal([](QObject* window) {
        auto* dialog = dynamic_cast<CameraSettings*>(window);
        ASSERT_NE(dialog, nullptr);
        testing::expectNeededControlsExist(
            *dialog, {{"src/ui/camera/CameraSettings.cpp", ""}, {"src/ui/camera/CameraSettings.cpp", "dialog->"}});
        // Ends the modal dialog from inside the callback, so that the press below can return.
        dialog->Cancel_Action();
    });
    press(w, u"PushButton5");
}

}  // namespace
}  // namespace ambrel::ui
