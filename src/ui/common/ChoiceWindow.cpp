/*
 * Lets the operator edit one value list as plain text, one file for each list number. The opener
 * sets listchoice first and then calls populatelist(), which fills the box from that file. Save
 * uses the same number to find the file again, so listchoice must not change while the window is
 * open. Cancel closes the window without touching the file.
 */
#include "ui/common/ChoiceWindow.h"

#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/widgets/WindowInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::on;

const platform::WindowSpec kChoiceWindowSpec = {
    .name = "ChoiceWindow",
    .width = 304,
    .height = 251,
    .frame = platform::FrameKind::Sheet,
    .placement = platform::Placement::ParentWindow,
};

std::vector<ControlSpec> choiceWindowControls() {
    return {
        {.kind = platform::kinds::EditField,
         .name = "EditField1",
         .left = 20,
         .top = 16,
         .width = 260,
         .height = 180,
         .font = {.size = 12},
         .multiline = true,
         .tabOrder = 0,
         .settings = {{"ScrollbarVertical", true}, {"AcceptTabs", false}}},
        {.kind = platform::kinds::PushButton,
         .name = "PushButton1",
         .left = 213,
         .top = 207,
         .width = 69,
         .height = 20,
         .text = "Save",
         .font = {.size = 12},
         .events = {on<Event::Action>(&ChoiceWindow::PushButton1_Action)}},
        {.kind = platform::kinds::PushButton,
         .name = "PushButton2",
         .left = 132,
         .top = 207,
         .width = 69,
         .height = 20,
         .text = "Cancel",
         .font = {.size = 12},
         .events = {on<Event::Action>(&ChoiceWindow::PushButton2_Action)}},
    };
}

}  // namespace

ChoiceWindow::ChoiceWindow() : Window(kChoiceWindowSpec) { addControls(choiceWindowControls()); }

ChoiceWindow& ChoiceWindow::instance() { return platform::instance<ChoiceWindow>(); }

// List 3, for example, is "DataList/datalist3" under the program's folder; loading and saving both
// take the path from here.
QString ChoiceWindow::listFile(int list) { return platform::appPath(QStringLiteral("DataList/datalist%1").arg(list)); }

void ChoiceWindow::populatelist() {
    // Numbers below 1 name no list, so the box is left alone.
    if (listchoice <= 0) return;
    const platform::Result<QByteArray> bytes = platform::readBinaryFile(listFile(listchoice));
    if (!bytes) return;
    // The box shows lines joined by CR, whatever the file's line ends.
    QString text = platform::textFromFileBytes(*bytes);
    // The pair must go first: replacing single LFs before it would turn CR LF into two CRs and
    // show an empty line after each value.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');
    control(u"EditField1")->setText(text);
}

void ChoiceWindow::PushButton1_Action() {
    const QString file = listFile(listchoice);
    const QString text = control(u"EditField1")->text();
    // Trimming serves only this test; text that is not blank is written with its spaces and blank
    // lines. A box holding nothing but white space removes the list's file, so that no empty list
    // stays behind.
    if (text.trimmed().isEmpty()) {
        if (QFile::exists(file)) QFile::remove(file);
    } else {
        // The folder is made when the list is the first one; a file that cannot be written is
        // left as it was.
        QDir().mkpath(QFileInfo(file).absolutePath());
        std::ignore = platform::writeTextFile(file, text);
    }
    close();
}

void ChoiceWindow::PushButton2_Action() { close(); }

}  // namespace ambrel::ui
