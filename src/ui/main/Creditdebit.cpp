/*
 * Builds the Credit or Debit window from a table of control rows and hands one of its two boxes to
 * the money box. In either box idKey leads from the user ID to the amount, and amountKey checks
 * both, copies them into the main window's fields of the same names, calls desk::dbwithdraw and
 * closes the window. The copying has to come before that call, since the values reach the money
 * box only through those fields. openCreditdebit is the way in from the user page: it runs the
 * save command first, then fills the user's ID into both boxes.
 */
#include "ui/main/Creditdebit.h"

#include "core/Init.h"
#include "core/RecordWords.h"
#include "desk/BookingDesk.h"
#include "navigation/CommandCodes.h"
#include "platform/Application.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/WindowInstance.h"
#include "ui/common/BoxKind.h"
#include "ui/main/MainRecordScreen.h"
#include "ui/main/MainWindow.h"

namespace ambrel::ui {

namespace {

using platform::ControlSpec;
using platform::Event;
using platform::Rgb;

const platform::WindowSpec kCreditDebitAttributes = {
    .name = "Creditdebit",
    .title = "Credit or Debit",
    .width = 361,
    .height = 452,
    .frame = platform::FrameKind::Sheet,
    .background = Rgb{255, 255, 255},
    .closeButton = true,
    .minimizeButton = true,
    .maximizeButton = true,
    .resizable = true,
};

constexpr std::string_view kCreditDebitIdHelp = "Scan or type the ID here then press return";

// The two frames differ only in name, top and border colour. With a height of 157, tops of 28 and
// 232 make them cover 28 to 185 and 232 to 389, so a taller frame has 47 pixels before the boxes
// meet.
ControlSpec creditDebitFrame(std::string_view name, int top, Rgb border) {
    return {.kind = platform::kinds::RoundRectangle,
            .name = name,
            .left = 37,
            .top = top,
            .width = 289,
            .height = 157,
            .settings = {{"FillColor", Rgb{255, 255, 255}},
                         {"BorderWidth", 5},
                         {"BorderColor", border},
                         {"OvalWidth", 14},
                         {"OvalHeight", 14}}};
}

// Positions count from the window's corner, although the field has a box as its parent: EditField6
// has top 293 in a box that starts at 232 and is 157 high, so it sits 61 below the box's upper
// edge.
ControlSpec creditDebitEntry(std::string_view name, std::string_view box, int left, int top, std::string_view help,
                             std::vector<platform::EventBinding> events) {
    return {.kind = platform::kinds::EditField,
            .name = name,
            .parent = {box},
            .left = left,
            .top = top,
            .width = 150,
            .height = 20,
            .font = {.family = "Arial", .size = 10},
            .align = platform::Align::Left,
            .textColor = Rgb{0, 0, 0},
            .helpTag = help,
            .events = std::move(events)};
}

// The captions share one name, so the index is what tells them apart and has to stay unique within
// the window.
ControlSpec creditDebitCaption(int index, std::string_view box, int left, int top, std::string_view text, int size,
                               platform::Align align) {
    return {.kind = platform::kinds::StaticText,
            .name = "ScreenText",
            .index = index,
            .parent = {box},
            .left = left,
            .top = top,
            .width = 80,
            .height = 15,
            .text = text,
            .font = {.family = "Arial", .size = size, .bold = true},
            .align = align,
            .textColor = Rgb{0, 0, 0}};
}

// The boxes number their fields in opposite order: EditField1 is the ID and EditField2 the amount
// for Credit, but EditField5 is the amount and EditField6 the ID for Withdrawal. The key handlers
// pass the names accordingly, so renaming or swapping a field here means changing them too.
std::vector<ControlSpec> controlRows() {
    constexpr std::string_view kCredit = "RoundRectangle3";
    constexpr std::string_view kWithdrawal = "RoundRectangle4";
    using platform::Align;
    return {
        creditDebitFrame(kCredit, 28, Rgb{251, 236, 5}),
        creditDebitEntry("EditField1", kCredit, 154, 95, kCreditDebitIdHelp,
                         {platform::on<Event::KeyDown>(&Creditdebit::EditField1_KeyDown)}),
        creditDebitEntry("EditField2", kCredit, 154, 136, {},
                         {platform::on<Event::KeyDown>(&Creditdebit::EditField2_KeyDown)}),
        creditDebitCaption(0, kCredit, 56, 99, "User ID:", 12, Align::Right),
        creditDebitCaption(1, kCredit, 56, 140, "Amount:", 12, Align::Right),
        creditDebitCaption(2, kCredit, 56, 44, "Credit", 14, Align::Left),
        creditDebitFrame(kWithdrawal, 232, Rgb{255, 102, 0}),
        creditDebitCaption(3, kWithdrawal, 46, 335, "Amount:", 12, Align::Right),
        creditDebitCaption(4, kWithdrawal, 46, 294, "User ID:", 12, Align::Right),
        creditDebitEntry("EditField5", kWithdrawal, 155, 334, {},
                         {platform::on<Event::TextChange>(&Creditdebit::EditField5_TextChange),
                          platform::on<Event::KeyDown>(&Creditdebit::EditField5_KeyDown)}),
        creditDebitEntry("EditField6", kWithdrawal, 155, 293, kCreditDebitIdHelp,
                         {platform::on<Event::TextChange>(&Creditdebit::EditField6_TextChange),
                          platform::on<Event::KeyDown>(&Creditdebit::EditField6_KeyDown)}),
        creditDebitCaption(5, kWithdrawal, 56, 254, "Withdrawal", 14, Align::Left),
        {.kind = kBoxKind,
         .name = "Box1",
         .left = 240,
         .top = 415,
         .width = 86,
         .height = 16,
         .text = "Cancel",
         .settings =
             {{"ForeColor", Rgb{0, 0, 0}}, {"BackColor", Rgb{0, 0, 0}}, {"Line", 1}, {"Rollover", 1}, {"Popup", 0}},
         .events = {platform::on<Event::MouseDown>(&Creditdebit::Box1_MouseDown),
                    platform::on<Event::MouseUp>(&Creditdebit::Box1_MouseUp)}},
    };
}

bool submits(const QString& key) {
    const int code = platform::keyCode(key);
    return code == platform::key::Return || code == platform::key::Enter || code == platform::key::Tab;
}

}  // namespace

Creditdebit::Creditdebit() : Window(kCreditDebitAttributes) { std::ignore = addControls(controlRows()); }

Creditdebit& Creditdebit::instance() { return platform::instance<Creditdebit>(); }

// The cursor starts in the Credit amount because openCreditdebit supplies the IDs itself.
void Creditdebit::onOpen() {
    if (platform::Control* amount = control(u"EditField2")) amount->setFocus();
}

// True keeps the key out of the field. The ID is not checked here, so an empty one can be left and
// is caught only when amountKey submits the box. After a failure the result is false and the key
// is handled as usual.
bool Creditdebit::idKey(const QString& key, const char16_t* amountField) {
    try {
        if (submits(key)) {
            control(QStringView(amountField))->setFocus();
            return true;
        }
        return key == u"=";
    } catch (...) {
        platform::tellCaughtFailure();
        return false;
    }
}

// Any key but Return, Enter and Tab returns false and is typed as usual. A submitting key is
// swallowed whether the box is accepted or refused; a refused box leaves the window open with the
// cursor in the field to fill in.
bool Creditdebit::amountKey(const QString& key, const char16_t* idField, const char16_t* amountField, int code) {
    try {
        if (!submits(key)) return false;
        platform::Control* id = control(QStringView(idField));
        platform::Control* amount = control(QStringView(amountField));
        // Blanks alone count as empty. The ID is tested first, so with both fields empty only the
        // ID message appears. Trimming serves the test alone: the text is copied as it was typed.
        if (id->text().trimmed().isEmpty()) {
            platform::responder().message(init::userWord() + QStringLiteral(" ID field must be filled in"));
            id->setFocus();
            return true;
        }
        if (amount->text().trimmed().isEmpty()) {
            platform::responder().message(QStringLiteral("Amount field must be filled in"));
            amount->setFocus();
            return true;
        }
        // The money box reads the money-box page's fields of the same names: the Credit box's ID
        // first, the Withdrawal box's amount first.
        MainWindow& window = MainWindow::instance();
        auto copy = [&](platform::Control* field, const char16_t* name) {
            window.control(QStringView(name))->setText(field->text());
        };
        // 21 stands for the Credit box and 20 for the Withdrawal box, as passed by
        // EditField2_KeyDown and EditField5_KeyDown.
        if (code == 21) {
            copy(id, idField);
            copy(amount, amountField);
        } else {
            copy(amount, amountField);
            copy(id, idField);
        }
        // An exception here or earlier skips close(), so the window stays open with both entries
        // still in it.
        desk::dbwithdraw(code);
        close();
        return true;
    } catch (...) {
        platform::tellCaughtFailure();
        return false;
    }
}

bool Creditdebit::EditField1_KeyDown(const QString& key) { return idKey(key, u"EditField2"); }

bool Creditdebit::EditField2_KeyDown(const QString& key) { return amountKey(key, u"EditField1", u"EditField2", 21); }

void Creditdebit::EditField5_TextChange() {}

bool Creditdebit::EditField5_KeyDown(const QString& key) { return amountKey(key, u"EditField6", u"EditField5", 20); }

void Creditdebit::EditField6_TextChange() {}

bool Creditdebit::EditField6_KeyDown(const QString& key) { return idKey(key, u"EditField5"); }

// Taking the press makes the release come back to this button, where Box1_MouseUp acts on it.
bool Creditdebit::Box1_MouseDown(int, int) { return true; }

// Cancelling copies nothing to the main window and books nothing.
void Creditdebit::Box1_MouseUp(int, int) { close(); }

void openCreditdebit(MainWindow& window) {
    // Set before the save command so that the command finds the record marked as changed, and
    // again after it so that the mark stands whatever the command did to it.
    recordPageState(window).update = 1;
    window.buttonlayers(commands::SaveUser);
    recordPageState(window).update = 1;
    Creditdebit& credit = Creditdebit::instance();
    // Read after the save, so the boxes get the ID as the page shows it then; without that field
    // both get an empty ID. If the window was already open, its IDs are replaced and its amounts
    // are left alone.
    const QString user = window.Userfield(0) != nullptr ? window.Userfield(0)->text() : QString();
    credit.control(u"EditField1")->setText(user);
    credit.control(u"EditField6")->setText(user);
}

}  // namespace ambrel::ui
