/*
 * Asks for a user name and password in a modal dialog and leaves the outcome in two globals
 * instead of returning it. datastore::dbuserret is -1 from opening until a button decides, then 1
 * for OK or 0 for Cancel, and init::diaanswer receives the two texts on OK only. Return or Enter
 * leads from the name to the password and from there to OK. Code that uses the dialog should check
 * dbuserret before it reads diaanswer.
 */
#include "ui/common/AnswerWindow.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/WindowInstance.h"

namespace ambrel::ui {

namespace {

using platform::Align;
using platform::ControlSpec;
using platform::Event;
using platform::on;

const platform::WindowSpec kAnswerWindowSpec = {
    .name = "AnswerWindow",
    .width = 421,
    .height = 171,
    .frame = platform::FrameKind::ModalDialog,
    .visible = false,
};

constexpr platform::FontSpec kLabelFont = {.family = "Arial", .size = 12, .bold = true};

// The three labels share the name "ask1" and differ by index, 0 to 2. Children of Canvas1 are
// still placed in window coordinates: the user field's top of 62 lies inside the canvas, which
// spans 58 to 87, and would fall outside its height of 29 if counted from the canvas.
std::vector<ControlSpec> answerWindowControls() {
    return {
        {.kind = platform::kinds::StaticText,
         .name = "ask1",
         .index = 0,
         .left = 31,
         .top = 14,
         .width = 360,
         .height = 38,
         .text = "Type your User Name and Password\rTo log into the database server",
         .font = kLabelFont,
         .align = Align::Center,
         .multiline = true},
        {.kind = platform::kinds::Canvas, .name = "Canvas1", .left = 26, .top = 58, .width = 337, .height = 29},
        {.kind = platform::kinds::StaticText,
         .name = "ask1",
         .index = 1,
         .parent = {"Canvas1"},
         .left = 73,
         .top = 68,
         .width = 116,
         .height = 19,
         .text = "User name",
         .font = kLabelFont,
         .align = Align::Right},
        {.kind = platform::kinds::EditField,
         .name = "user",
         .parent = {"Canvas1"},
         .left = 201,
         .top = 62,
         .width = 134,
         .height = 22,
         .font = {.family = "Arial", .size = 12},
         .tabOrder = 0,
         .events = {on<Event::KeyDown>(&AnswerWindow::user_KeyDown)}},
        {.kind = platform::kinds::StaticText,
         .name = "ask1",
         .index = 2,
         .left = 73,
         .top = 103,
         .width = 116,
         .height = 19,
         .text = "Password",
         .font = kLabelFont,
         .align = Align::Right},
        {.kind = platform::kinds::EditField,
         .name = "password",
         .left = 201,
         .top = 99,
         .width = 134,
         .height = 22,
         .font = {.family = "Arial", .size = 12},
         .tabOrder = 1,
         .settings = {{"Password", true}},
         .events = {on<Event::KeyDown>(&AnswerWindow::password_KeyDown)}},
        {.kind = platform::kinds::PushButton,
         .name = "PushButton1",
         .left = 336,
         .top = 133,
         .width = 70,
         .height = 20,
         .text = "OK",
         .font = {.size = 12},
         .tabOrder = 2,
         .settings = {{"Default", true}},
         .events = {on<Event::Action>(&AnswerWindow::PushButton1_Action)}},
        {.kind = platform::kinds::PushButton,
         .name = "PushButton2",
         .left = 253,
         .top = 133,
         .width = 70,
         .height = 20,
         .text = "Cancel",
         .font = {.size = 12},
         .tabOrder = 3,
         .events = {on<Event::Action>(&AnswerWindow::PushButton2_Action)}},
    };
}

// Accepts both the main Return key and the separate Enter key, so either one moves the dialog on.
bool confirms(const QString& key) {
    const int code = platform::keyCode(key);
    return code == platform::key::Return || code == platform::key::Enter;
}

}  // namespace

AnswerWindow::AnswerWindow() : Window(kAnswerWindowSpec) { addControls(answerWindowControls()); }

AnswerWindow& AnswerWindow::instance() { return platform::instance<AnswerWindow>(); }

// Resets the result at opening, so an answer from an earlier showing can't be taken for this one.
// It stays -1 if the window goes away without OK or Cancel.
void AnswerWindow::onOpen() { datastore::dbuserret = -1; }

// Returns true only for the confirming keys it acts on; for other keys it returns false and does
// nothing.
bool AnswerWindow::user_KeyDown(const QString& key) {
    if (!confirms(key)) return false;
    control(u"password")->setFocus();
    return true;
}

bool AnswerWindow::password_KeyDown(const QString& key) {
    if (!confirms(key)) return false;
    // Pushes the OK button instead of storing the answer here, which leaves PushButton1_Action as
    // the one place that does so.
    control<platform::Button>(u"PushButton1")->push();
    return true;
}

void AnswerWindow::PushButton1_Action() {
    // The fields are read before close(), and exactly as typed: nothing is trimmed, and empty
    // texts are accepted.
    init::diaanswer = {control(u"user")->text(), control(u"password")->text()};
    datastore::dbuserret = 1;
    close();
}

void AnswerWindow::PushButton2_Action() {
    // diaanswer is left alone, so after Cancel it may still hold an earlier answer. The result is
    // set before close(), so it is in place once the window closes.
    datastore::dbuserret = 0;
    close();
}

}  // namespace ambrel::ui
