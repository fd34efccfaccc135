#include "ui/camera/camwindow.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "core/RecordWords.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ListBox.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/StaticText.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/camera/RealCaptureCanvas.h"
#include "ui/camera/WebCam.h"
#include "ui/common/BoxKind.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

#include <QHideEvent>
#include <QPainter>
#include <QShowEvent>

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::Rgb;

const platform::WindowSpec kCamWindowSpec = {
    .name = "camwindow",
    .title = "Webcam Import",
    .width = 685,
    .height = 508,
    .background = Rgb{255, 255, 255},
    .closeButton = true,
};

// Take Picture's preview shows the picture without a strip of this width at each side.
constexpr int kPreviewCut = 23;

// The record page's canvas that draws the record's picture.
platform::Control& pictureCanvas(const MainWindow& window, datastore::RecordKind kind) {
    switch (kind) {
        case datastore::RecordKind::Item:
            return window.need(u"Canvas8");
        case datastore::RecordKind::User:
            return window.need(u"Canvas11");
        case datastore::RecordKind::Location:
            break;
    }
    return window.need(u"Canvas12");
}

ControlSpec stepLabel(std::string_view name, int top, std::string_view text) {
    return {.kind = platform::kinds::StaticText,
            .name = name,
            .left = 38,
            .top = top,
            .width = 263,
            .height = 20,
            .text = text,
            .font = {.family = "Arial", .size = 12},
            .align = platform::Align::Left,
            .textColor = Rgb{0, 0, 0}};
}

ControlSpec button(std::string_view name, int left, int top, std::string_view caption, bool enabled,
                   void (camwindow::*handler)()) {
    return {.kind = platform::kinds::PushButton,
            .name = name,
            .left = left,
            .top = top,
            .width = 117,
            .height = 22,
            .enabled = enabled,
            .text = caption,
            .events = {platform::on<Event::Action>(handler)}};
}

std::vector<ControlSpec> camWindowControls() {
    return {
        {.kind = platform::kinds::ListBox,
         .name = "ListBox1",
         .left = 337,
         .top = 47,
         .width = 310,
         .height = 42,
         .visible = false,
         .settings = {{"ColumnCount", 1},
                      {"HasHeading", false},
                      {"SelectionType", 0},
                      {"ScrollBarVertical", true},
                      {"Border", true}},
         .events = {platform::on<Event::Change>(&camwindow::ListBox1_Change)}},
        {.kind = platform::kinds::Canvas,
         .name = "Canvas1",
         .left = 329,
         .top = 174,
         .width = camwindow::kPictureWidth,
         .height = camwindow::kPictureHeight,
         .visible = false},
        button("PushButton1", 329, 106, "&Start", true, &camwindow::PushButton1_Action),
        button("PushButton2", 329, 455, "Save Picture", false, &camwindow::PushButton2_Action),
        button("PushButton3", 329, 415, "Take Picture", false, &camwindow::PushButton3_Action),
        {.kind = platform::kinds::StaticText,
         .name = "StaticText1",
         .left = 25,
         .top = 14,
         .width = 571,
         .height = 20,
         .text = "Ambrel Direct Camera Import",
         .font = {.family = "Arial", .size = 18, .bold = true},
         .textColor = Rgb{0, 0, 0}},
        stepLabel("StaticText2", 54, "1. Choose a Camera from the list to the right"),
        stepLabel("StaticText3", 109, "2. Start the Camera by clicking the Start button"),
        stepLabel("StaticText4", 145, "3. Preview the image"),
        stepLabel("StaticText5", 417, "4. Take the picture with this button"),
        stepLabel("StaticText6", 457, "5. Save the picture to your database"),
        {.kind = platform::kinds::Canvas, .name = "Canvas2", .left = 536, .top = 189, .width = 87, .height = 92},
        button("PushButton4", 536, 455, "Cancel", true, &camwindow::PushButton4_Action),
        {.kind = RealCaptureCanvas::kKind,
         .name = "RealCaptureCanvas1",
         .left = 337,
         .top = 174,
         .width = 160,
         .height = 120,
         .settings = {{"isActive", false},
                      {"EnableVideo", false},
                      {"EnableSound", false},
                      {"ColorBars", false},
                      {"BlueScreenCaption", ""},
                      {"UseDataProc", false}},
         .events = {platform::on<Event::Open>(&camwindow::RealCaptureCanvas1_Open)}},
        button("PushButton5", 329, 50, "Settings", true, &camwindow::PushButton5_Action),
        // The line under the live image that marks the part of its width the picture keeps.
        {.kind = kBoxKind,
         .name = "Box1",
         .left = 358,
         .top = 302,
         .width = 114,
         .height = 1,
         .settings = {{"BackColor", Rgb{0, 0, 0}},
                      {"ForeColor", Rgb{0, 0, 0}},
                      {"Popup", 0},
                      {"Line", 1},
                      {"LineSize", 0},
                      {"Rollover", 0}}},
        {.kind = platform::kinds::StaticText,
         .name = "StaticText7",
         .left = 337,
         .top = 311,
         .width = 160,
         .height = 20,
         .text = "Picture Width",
         .font = {.family = "Arial", .size = 12},
         .align = platform::Align::Center,
         .textColor = Rgb{0, 0, 0}},
    };
}

}  // namespace

camwindow::camwindow() : Window(kCamWindowSpec) { std::ignore = addControls(camWindowControls()); }

camwindow::~camwindow() {
    // The canvas outlives this part of the window: its last events go nowhere.
    if (auto* canvas = control<RealCaptureCanvas>(u"RealCaptureCanvas1")) {
        canvas->Error = nullptr;
        canvas->Close = nullptr;
    }
}

camwindow& camwindow::instance() { return platform::instance<camwindow>(); }

std::optional<camwindow::Target> camwindow::recordOnScreen(const MainWindow& window) {
    const int page = window.TabPanel1().value();
    for (const datastore::RecordKind kind :
         {datastore::RecordKind::Item, datastore::RecordKind::User, datastore::RecordKind::Location}) {
        const datastore::RecordKindRow& row = datastore::recordKind(kind);
        if (row.page != page) continue;
        const platform::Control* id = window.control(row.fields, row.fieldOffset);
        return Target{.kind = kind, .id = id != nullptr ? id->text().trimmed() : QString()};
    }
    return std::nullopt;
}

void camwindow::showFor(const MainWindow& window) {
    const std::optional<Target> record = recordOnScreen(window);
    const bool another =
        !record || !target_ || record->kind != target_->kind || !platform::sameText(record->id, target_->id);
    target_ = record;
    // A picture taken for one record is never offered to another.
    if (another && isVisible()) startShowing();
    show();
    raise();
    activateWindow();
}

RealCaptureCanvas& camwindow::capture() const { return need<RealCaptureCanvas>(u"RealCaptureCanvas1"); }

void camwindow::RealCaptureCanvas1_Open() {
    RealCaptureCanvas& canvas = capture();
    canvas.Error = [this](capture::Code code) { RealCaptureCanvas1_Error(code); };
    try {
        canvas.Initialize();
    } catch (const GWorldError&) {
        // The buffer has told the operator; the window stays, with the idle picture.
    }
}

void camwindow::onOpen() {
    WebCam::campic = QImage();
    auto& list = need<platform::ListBox>(u"ListBox1");
    list.setVisible(false);
    need(u"PushButton5").setVisible(true);
    need(u"StaticText2").setText(QStringLiteral("1. If you wish to change any settings click here."));
    RealCaptureCanvas& canvas = capture();
    canvas.setVisible(true);
    need(u"Canvas1").setVisible(false);
    const int count = canvas.VideoDeviceCount();
    for (int i = 0; i < count; ++i) {
        list.addRow(canvas.VideoDevice(i));
        if (canvas.VideoDeviceAvailable(i)) list.setListIndex(i);
    }
    // Without a camera the blue screen says so.
    if (count < 1) {
        canvas.BlueScreenCaption = QStringLiteral("No Active Device");
        canvas.refresh();
    }
}

void camwindow::ListBox1_Change() {
    auto& start = need(u"PushButton1");
    if (WebCam::IsPreviewing()) {
        start.setEnabled(false);
    } else {
        start.setEnabled(need<platform::ListBox>(u"ListBox1").listIndex() >= 0);
    }
}

void camwindow::PushButton5_Action() { std::ignore = capture().ShowVideoSettingsDialog(); }

void camwindow::PushButton1_Action() {
    capture().setVisible(true);
    // Without a camera Take Picture would do nothing: Start says so and stays, for a camera
    // plugged in afterwards. (A camera listed at the opening and gone since still gives its last
    // picture.)
    const bool listed = need<platform::ListBox>(u"ListBox1").rowCount() > 0;
    if (!listed && capture().VideoDeviceCount() < 1) {
        platform::responder().message(QStringLiteral("No camera is connected: there is nothing to start."));
        return;
    }
    // Save Picture waits for a picture taken in this showing.
    need(u"PushButton3").setEnabled(true);
    need(u"PushButton1").setEnabled(false);
}

void camwindow::PushButton3_Action() {
    // The grab lets other events run; a second press meanwhile is the same Take Picture.
    if (taking_) return;
    taking_ = true;
    const QImage picture = capture().GrabPicture(kPictureWidth, kPictureHeight);
    taking_ = false;
    auto& preview = need<platform::Canvas>(u"Canvas2");
    if (picture.isNull()) {
        WebCam::campic = QImage();
        preview.setBackdrop(QImage());
        need(u"PushButton2").setEnabled(false);
        platform::responder().message(platform::withCause(QStringLiteral("No picture was taken."),
                                                          capture().VideoDeviceCount() < 1
                                                              ? QStringLiteral("No camera is connected.")
                                                              : QStringLiteral("The camera sent no picture.")));
        return;
    }
    // The preview shows the centre of the picture, without a strip at each side, scaled to fit.
    QImage shown(preview.width(), preview.height(), QImage::Format_RGB32);
    shown.fill(Qt::white);
    {
        QPainter g(&shown);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(0, 0, preview.width(), preview.height()), picture,
                    QRect(kPreviewCut, 0, picture.width() - 2 * kPreviewCut, picture.height()));
    }
    preview.setBackdrop(shown);
    WebCam::campic = picture;
    need(u"PushButton2").setEnabled(true);
}

void camwindow::PushButton2_Action() {
    // Only a picture taken in this showing is saved (the button waits for one).
    if (WebCam::campic.isNull()) return;
    MainWindow& window = MainWindow::instance();
    // The picture goes to the record the window was opened for, and only while its page shows it:
    // the record store saves the picture of the record on screen.
    const std::optional<Target> shown = recordOnScreen(window);
    if (!target_ || !shown || shown->kind != target_->kind || !platform::sameText(shown->id, target_->id)) {
        platform::responder().message(notSavedText());
        return;
    }
    const datastore::RecordKindRow& kind = datastore::recordKind(target_->kind);
    *kind.picture = WebCam::campic;
    recordPageState(window).update = 1;
    pictureCanvas(window, target_->kind).refresh();
    hide();
}

QString camwindow::notSavedText() const {
    const init::RecordWords words = init::RecordWords::inForce();
    if (!target_) return QStringLiteral("The picture was not saved: the camera was not opened from a record page.");
    const QString& word = target_->kind == datastore::RecordKind::User   ? words.u
                          : target_->kind == datastore::RecordKind::Item ? words.i
                                                                         : words.l;
    const QString record =
        target_->id.isEmpty() ? QStringLiteral("the new ") + word : QStringLiteral("the %1 %2").arg(word, target_->id);
    return QStringLiteral(
               "The picture was not saved: it was taken for %1, which is no longer on screen. Show %1 "
               "again and press Save Picture.")
        .arg(record);
}

void camwindow::PushButton4_Action() { hide(); }

void camwindow::RealCaptureCanvas1_Error(capture::Code code) {
    // The poll timer would tell it a hundred times a second: capture stops until the next showing.
    capture().StopPollTimer();
    if (failureTold_ || !isVisible()) return;
    failureTold_ = true;
    platform::responder().message(
        platform::withCause(QStringLiteral("The camera stopped sending pictures."), capture::describe(code)));
}

void camwindow::onClose() { capture().Event_Close(); }

void camwindow::startShowing() {
    // Every showing starts without a picture: one taken before is never saved into another record.
    WebCam::campic = QImage();
    need<platform::Canvas>(u"Canvas2").setBackdrop(QImage());
    need(u"PushButton2").setEnabled(false);
    failureTold_ = false;
}

void camwindow::showEvent(QShowEvent* event) {
    Window::showEvent(event);
    if (event->spontaneous()) return;
    startShowing();
    if (suspended_) {
        suspended_ = false;
        RealCaptureCanvas& canvas = capture();
        canvas.VideoPreview(true);
        canvas.StartPollTimer();
    }
}

void camwindow::hideEvent(QHideEvent* event) {
    Window::hideEvent(event);
    if (event->spontaneous() || isClosed() || suspended_) return;
    // Hidden, the window takes no pictures: the camera stops and nothing polls it.
    suspended_ = true;
    RealCaptureCanvas& canvas = capture();
    canvas.StopPollTimer();
    canvas.VideoPreview(false);
}

}  // namespace ambrel::ui
