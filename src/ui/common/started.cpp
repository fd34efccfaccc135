#include "ui/common/started.h"

#include "core/Init.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/BoxKind.h"
#include "ui/common/HTMLViewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::Rgb;

const platform::WindowSpec kStartedSpec = {
    .name = "started",
    .title = "Getting Started",
    .width = 906,
    .height = 599,
    .frame = platform::FrameKind::Sheet,
    .background = Rgb{255, 255, 255},
    .closeButton = true,
    .visible = false,
};

// A page that keeps failing is loaded again once per opening, not forever.
constexpr int kReloadsPerOpening = 1;

std::vector<ControlSpec> startedControls() {
    return {
        {.kind = platform::kinds::CheckBox,
         .name = "CheckBox1",
         .left = 43,
         .top = 558,
         .width = 174,
         .height = 24,
         .text = "Show At Startup",
         .font = {.family = "Arial", .size = 10, .bold = true},
         .settings = {{"Value", false}}},
        {.kind = "HTMLViewer",
         .name = "HTMLViewer1",
         .left = 0,
         .top = 0,
         .width = 906,
         .height = 546,
         .events = {platform::on("Error", &started::HTMLViewer1_Error)}},
        {.kind = platform::kinds::BevelButton,
         .name = "BevelButton1",
         .left = 773,
         .top = 564,
         .width = 105,
         .height = 16,
         .text = "Close",
         .font = {.family = "Arial", .size = 10, .bold = true},
         .align = platform::Align::Center,
         .textColor = Rgb{0, 0, 0},
         .settings = {{"ButtonType", 0}, {"Bevel", 0}},
         .events = {platform::on<Event::Action>(&started::BevelButton1_Action)}},
        // The black rule between the viewer and the bottom strip.
        {.kind = kBoxKind,
         .name = "Box1",
         .left = -1,
         .top = 546,
         .width = 907,
         .height = 1,
         .settings = {{"BackColor", Rgb{0, 0, 0}},
                      {"ForeColor", Rgb{0, 0, 0}},
                      {"Popup", 0},
                      {"Line", 1},
                      {"LineSize", 0},
                      {"Rollover", 0}}},
    };
}

bool showAtStartup() {
    // The setting is on unless the preferences say otherwise.
    return !init::prefsdictionary.hasKey(QStringLiteral("startedg")) ||
           init::prefsdictionary.boolean(QStringLiteral("startedg"));
}

}  // namespace

started::started() : Window(kStartedSpec) {
    if (!addControls(startedControls()).ok()) return;
    // "Close" never takes the keyboard focus from the page.
    control(u"BevelButton1")->widget()->setFocusPolicy(Qt::NoFocus);
}

started& started::instance() { return platform::instance<started>(); }

void started::onOpen() {
    if (showAtStartup()) control<platform::CheckBox>(u"CheckBox1")->setValue(true);
    platform::doEvents(10);
    loadhelp();
}

void started::loadhelp() {
    const QString application = platform::appFolder();
    if (application.isEmpty()) {
        platform::responder().message(QStringLiteral("not found"));
        return;
    }
    // A folder that is not there gives no way to the page inside it. The application folder's own
    // copy first (the first start installs it there); else the program's, which comes with it.
    QString help = QDir(application).filePath(QStringLiteral("help"));
    if (!QFileInfo(help).isDir()) help = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
    if (!QFileInfo(help).isDir()) {
        platform::responder().message(QStringLiteral("file not found"));
        return;
    }
    const platform::Result<QByteArray> page =
        platform::readBinaryFile(QDir(help).filePath(QStringLiteral("index.html")));
    if (!page) return;  // the viewer keeps what it showed
    platform::doEvents(10);
    control<HTMLViewer>(u"HTMLViewer1")->loadPage(platform::textFromFileBytes(*page), help);
    update();
}

void started::HTMLViewer1_Error() {
    if (reloads_ >= kReloadsPerOpening) return;
    ++reloads_;
    loadhelp();
}

void started::BevelButton1_Action() {
    init::prefsdictionary.setValue(QStringLiteral("startedg"), control<platform::CheckBox>(u"CheckBox1")->value());
    close();
}

}  // namespace ambrel::ui
