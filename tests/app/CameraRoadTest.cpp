// The camera on the program's road: the item page's "Photograph" button opens the camera window
// (synthetic camera), Take Picture and Save Picture make the picture the item's, and leaving the
// record stores it in the item database, where it reads back as the grabbed frame.
#include "app/ShellFixture.h"

#include "capture/CaptureBackend.h"
#include "capture/Grabber.h"
#include "capture/SyntheticBackend.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/Connections.h"
#include "data/Gateway.h"
#include "data/records/RecordPictures.h"
#include "data/records/RecordStore.h"
#include "data/schema/RecordKinds.h"
#include "desk/RecordDesk.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "prefs/SettingsFile.h"
#include "ui/UiTestHelpers.h"
#include "ui/camera/WebCam.h"
#include "ui/camera/camwindow.h"
#include "ui/main/MainNavigation.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"
#include "ui/recordpages/RecordPages.h"

namespace ambrel::app::test {
namespace {

using namespace Qt::StringLiterals;

class CameraRoadTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The program's navigation bar and record pages, as its entry installs them.
        ui::MainNavigation::install();
        ui::installRecordPages();
        cameras_ = std::make_shared<capture::SyntheticBackend>(capture::SyntheticOptions{.framesPerSecond = 0});
        capture::installBackend(cameras_);
    }
    void TearDown() override {
        if (auto* window = platform::existingInstance<ui::camwindow>()) delete window;
        capture::installBackend(nullptr);
        ui::WebCam::campic = QImage();
        ShellFixture::TearDown();
    }
    // The program started on embedded databases that hold these items (rows of ID and description).
    void startWithItems(const QString& rows, int count) {
        writeEmbeddedConnectionFile();
        init::prefsdictionary.setValue(u"startedg"_s, false);
        ASSERT_TRUE(init::saveprefs().ok());
        start();
        ASSERT_EQ(init::initialsetup, init::SetupState::Ready);
        databaseutils::OpenDatabase db(init::itemsbase);
        ASSERT_TRUE(db);
        ASSERT_TRUE(
            databaseutils::datasqlexecute(*db, u"insert into items (itemfield0, itemfield1) values "_s + rows).ok());
        db.close();
        init::numitems = count;
    }

    std::shared_ptr<capture::SyntheticBackend> cameras_;
};

TEST_F(CameraRoadTest, APhotographTakenOnTheItemPageIsStoredWithTheItem) {
    startWithItems(u"('X1', 'Drill')"_s, 1);
    if (HasFatalFailure()) return;
    ui::MainWindow& w = mainWindow();
    w.TabPanel1().setValue(ui::MainWindow::ItemPage);
    w.Toplabel().setText(u"Item Details"_s);
    desk::dbitemgoto(u"X1"_s, u"items", 0);
    ASSERT_EQ(w.Itemfield(0)->text(), u"X1");

    // "Photograph" in the item page's navigation bar.
    ui::test::click(*w.control(u"Box2", 9)->widget(), 3, 3);
    ui::camwindow* camera = platform::existingInstance<ui::camwindow>();
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(camera->isVisible());
    camera->control<platform::Button>(u"PushButton1")->push();
    camera->control<platform::Button>(u"PushButton3")->push();
    const QImage taken = ui::WebCam::campic;
    ASSERT_EQ(taken.size(), QSize(160, 120));
    camera->control<platform::Button>(u"PushButton2")->push();
    EXPECT_FALSE(camera->isVisible());
    EXPECT_EQ(ui::recordPageState(w).update, 1);

    // Leaving the record saves it, with its picture.
    w.updateornot();
    databaseutils::OpenDatabase db(init::itemsbase);
    ASSERT_TRUE(db);
    const QImage stored = datastore::readPicture(*db, datastore::RecordKind::Item, u"X1"_s);
    db.close();
    ASSERT_EQ(stored.size(), QSize(160, 120));
    // Stored as JPEG: the same picture within the encoder's rounding.
    double difference = 0;
    for (int y = 0; y < 120; ++y) {
        for (int x = 0; x < 160; ++x) {
            const QColor a = stored.pixelColor(x, y), b = taken.pixelColor(x, y);
            difference += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        }
    }
    EXPECT_LT(difference / (160 * 120 * 3), 6);
    // The picture is the camera's frame scaled to the window's picture size.
    const QImage frame = capture::syntheticFrame(capture::kSourceSize, cameras_->framesDelivered(0) - 1)
                             .scaled(160, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(taken.convertToFormat(QImage::Format_RGB32), frame.convertToFormat(QImage::Format_RGB32));
}

// The camera window left open while the operator goes home and then to another item: its Save
// Picture stores nothing there and says so; back on the item it was opened for, it stores there.
TEST_F(CameraRoadTest, APhotographSavedAfterTheOperatorWentElsewhereReachesOnlyItsOwnItem) {
    startWithItems(u"('X1', 'Drill'), ('X2', 'Saw')"_s, 2);
    if (HasFatalFailure()) return;
    ui::MainWindow& w = mainWindow();
    const auto openItem = [&w](const QString& id) {
        w.TabPanel1().setValue(ui::MainWindow::ItemPage);
        desk::dbitemgoto(id, u"items", 0);
        ASSERT_EQ(w.Itemfield(0)->text(), id);
    };
    const auto stored = [](const QString& id) {
        databaseutils::OpenDatabase db(init::itemsbase);
        EXPECT_TRUE(db);
        const QImage picture = datastore::readPicture(*db, datastore::RecordKind::Item, id);
        db.close();
        return picture;
    };
    openItem(u"X1"_s);
    ui::test::click(*w.control(u"Box2", 9)->widget(), 3, 3);
    ui::camwindow* camera = platform::existingInstance<ui::camwindow>();
    ASSERT_NE(camera, nullptr);
    camera->control<platform::Button>(u"PushButton1")->push();
    camera->control<platform::Button>(u"PushButton3")->push();
    const QImage taken = ui::WebCam::campic;
    ASSERT_FALSE(taken.isNull());

    const QString told =
        u"The picture was not saved: it was taken for the item X1, which is no longer on screen. "
        u"Show the item X1 again and press Save Picture."_s;
    for (const char* where : {"home", "the item X2"}) {
        SCOPED_TRACE(where);
        if (QByteArray(where) == "home") {
            w.MenuButton().push();
        } else {
            openItem(u"X2"_s);
        }
        responder_.clear();
        camera->control<platform::Button>(u"PushButton2")->push();
        EXPECT_EQ(responder_.messages(), QStringList{told});
        EXPECT_TRUE(camera->isVisible());
        w.updateornot();
        EXPECT_TRUE(stored(u"X1"_s).isNull());
        EXPECT_TRUE(stored(u"X2"_s).isNull());
    }

    responder_.clear();
    openItem(u"X1"_s);
    camera->control<platform::Button>(u"PushButton2")->push();
    EXPECT_EQ(responder_.messages(), QStringList());
    EXPECT_FALSE(camera->isVisible());
    w.updateornot();
    EXPECT_EQ(stored(u"X1"_s).size(), QSize(160, 120));
    EXPECT_TRUE(stored(u"X2"_s).isNull());
}

}  // namespace
}  // namespace ambrel::app::test
