/*
 * Asks for a back end, its log-on and the five database names, and puts them into the globals of
 * datastore, databaseutils and init. The chosen row's view decides which entry fields show and, at
 * Connect, which of them are checked and stored. Connect is a chain that stops at the first
 * refusal and leaves the dialog open: names, log-on, saving, then init::yes and the close. Cancel
 * does not return to the program but ends it.
 */
#include "ui/dbconnect/Dbaseconnect.h"

#include "core/Databaseutils.h"
#include "core/Datastore.h"
#include "core/Init.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"
#include "platform/Responder.h"
#include "platform/Text.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CheckBox.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PopupMenu.h"
#include "prefs/ConnectionFile.h"
#include "prefs/CredentialsFile.h"
#include "ui/common/BackEndChoices.h"
#include "ui/common/ProgramLogo.h"

#include <QPainter>

#include <vector>

namespace ambrel {

namespace {

using namespace platform;

// The busy window's text once the connection of a back end is accepted.
QString established(const ui::BackEndChoice& row) {
    return QStringLiteral("Connection to ") + row.connection + QStringLiteral(" established now checking tables");
}

// The result points into the table of choices, so the caller does not own it; null means that no
// row has this caption.
const ui::BackEndChoice* rowCaptioned(const QString& caption) {
    for (const ui::BackEndChoice& row : ui::backEndChoices()) {
        if (sameText(row.caption, caption)) return &row;
    }
    return nullptr;
}

const FontSpec kLabelFont{.family = "Arial", .size = 10, .bold = true};
const FontSpec kFieldFont{.family = "Arial", .size = 12};

// A caption beside a field: the row's name, place and text, in the dialog's label look.
ControlSpec label(ControlSpec row) {
    // The row is taken by value and completed with what the captions share. A kind, font or
    // alignment written in the row itself would be overwritten here.
    row.kind = kinds::StaticText;
    row.font = kLabelFont;
    row.align = Align::Right;
    return row;
}

// An entry field: the row's name and place, in the dialog's field size and look.
ControlSpec field(ControlSpec row) {
    // Width and height are overwritten too, so a size given in controlRows() has no effect: each
    // entry field is 162 by 22.
    row.kind = kinds::EditField;
    row.width = 162;
    row.height = 22;
    row.font = kFieldFont;
    return row;
}

// The handlers find the controls by name and index, so these have to stay in step with them.
// "EditField4" and "StaticText8" with the same index belong together: 0 items, 1 user, 2 location,
// 3 log, 4 dispatch. The log-on pairs are EditField1 with StaticText3, EditField3 with StaticText6
// and EditField2 with StaticText5; they start hidden, and PopupMenu1_Change shows those that the
// back end needs.
std::vector<ControlSpec> controlRows() {
    using W = dbaseconnect;
    return {
        {.kind = kinds::PopupMenu,
         .name = "PopupMenu1",
         .left = 448,
         .top = 68,
         .width = 162,
         .height = 20,
         .font = kLabelFont,
         .events = {on<Event::Open>(&W::PopupMenu1_Open), on<Event::Change>(&W::PopupMenu1_Change)}},
        label({.name = "StaticText2",
               .left = 277,
               .top = 70,
               .width = 162,
               .height = 16,
               .text = "Select database type"}),
        field({.name = "EditField1",
               .left = 450,
               .top = 101,
               .visible = false,
               .events = {on<Event::KeyDown>(&W::EditField1_KeyDown)}}),
        field({.name = "EditField3",
               .left = 449,
               .top = 129,
               .visible = false,
               .events = {on<Event::KeyDown>(&W::EditField3_KeyDown)}}),
        field({.name = "EditField2",
               .left = 449,
               .top = 157,
               .visible = false,
               .settings = {{"Password", true}},
               .events = {on<Event::KeyDown>(&W::EditField2_KeyDown)}}),
        label({.name = "StaticText3", .left = 280, .top = 105, .width = 162, .height = 16, .visible = false}),
        {.kind = kinds::PushButton,
         .name = "PushButton1",
         .left = 527,
         .top = 508,
         .width = 80,
         .height = 20,
         .text = "Connect",
         .font = {.size = 12},
         .events = {on<Event::Action>(&W::PushButton1_Action)}},
        label({.name = "StaticText5", .left = 279, .top = 158, .width = 162, .height = 15, .visible = false}),
        {.kind = kinds::PushButton,
         .name = "PushButton3",
         .left = 429,
         .top = 508,
         .width = 80,
         .height = 20,
         .text = "Cancel",
         .font = {.size = 12},
         .events = {on<Event::Action>(&W::PushButton3_Action)}},
        label({.name = "StaticText6", .left = 279, .top = 130, .width = 162, .height = 15, .visible = false}),
        {.kind = kinds::StaticText,
         .name = "StaticText7",
         .left = 31,
         .top = 14,
         .width = 428,
         .height = 32,
         .text = "Ambrel Connect To Database",
         .font = {.family = "Arial", .size = 18, .bold = true},
         .align = Align::Left},
        {.kind = kinds::StaticText,
         .name = "StaticText4",
         .left = 332,
         .top = 271,
         .width = 277,
         .height = 27,
         .text = "Database Names (these can all be the same database)\rAnd Must Be For ODBC Connections",
         .font = kLabelFont,
         .align = Align::Right,
         .multiline = true},
        field({.name = "EditField4", .index = 0, .left = 449, .top = 301}),
        label({.name = "StaticText8",
               .index = 0,
               .left = 279,
               .top = 302,
               .width = 162,
               .height = 15,
               .text = "Items Database"}),
        field({.name = "EditField4", .index = 1, .left = 449, .top = 330}),
        label({.name = "StaticText8",
               .index = 1,
               .left = 279,
               .top = 331,
               .width = 162,
               .height = 15,
               .text = "User Database"}),
        field({.name = "EditField4", .index = 2, .left = 449, .top = 358}),
        label({.name = "StaticText8",
               .index = 2,
               .left = 279,
               .top = 359,
               .width = 162,
               .height = 15,
               .text = "Location Database"}),
        field({.name = "EditField4", .index = 3, .left = 449, .top = 388}),
        label({.name = "StaticText8",
               .index = 3,
               .left = 279,
               .top = 389,
               .width = 162,
               .height = 15,
               .text = "Log Database"}),
        field({.name = "EditField5", .left = 448, .top = 187, .visible = false}),
        field({.name = "EditField6", .left = 448, .top = 213, .visible = false}),
        field({.name = "EditField7", .left = 448, .top = 242, .visible = false}),
        field({.name = "EditField4", .index = 4, .left = 450, .top = 417}),
        label({.name = "StaticText8",
               .index = 4,
               .left = 279,
               .top = 420,
               .width = 162,
               .height = 15,
               .text = "Dispatch Database"}),
        {.kind = kinds::StaticText,
         .name = "StaticText1",
         .left = 31,
         .top = 72,
         .width = 265,
         .height = 16,
         .text = "Please log on to your database server.",
         .font = kLabelFont,
         .align = Align::Left},
        {.kind = kinds::CheckBox,
         .name = "CheckBox1",
         .left = 297,
         .top = 466,
         .width = 313,
         .height = 20,
         .text = "Remember User and Password (Auto Logon)"},
    };
}

// Lets the three key handlers treat both key codes alike.
bool isReturn(const QString& key) { return keyCode(key) == key::Return || keyCode(key) == key::Enter; }

}  // namespace

dbaseconnect::dbaseconnect()
    : Window({.name = "dbaseconnect",
              .title = " ",
              .width = 650,
              .height = 550,
              .frame = FrameKind::ModalDialog,
              .background = Rgb{255, 255, 255},
              .closeButton = false,
              .minimizeButton = false,
              .maximizeButton = false,
              .resizable = false}) {
    addControls(controlRows());
}

void dbaseconnect::onOpen() {
    // Cleared at the opening so that an earlier success is not taken for this one's;
    // PushButton1_Action sets it again at its end.
    init::yes = false;
    paintLogo();
}

void dbaseconnect::paintLogo() {
    // The product logo beside the fields, its top left corner at 30, 175.
    const QImage logo = ui::programLogo();
    // Without a logo no backdrop is set and the window keeps its plain background.
    if (logo.isNull()) return;
    QImage backdrop(contentSize(), QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size holds undefined pixels, so it has to be filled before anything is
    // drawn. Transparent leaves the area around the logo empty.
    backdrop.fill(Qt::transparent);
    QPainter painter(&backdrop);
    painter.drawImage(QPoint(30, 175), logo);
    // A QPainter holds its image until it ends, so it has to let go before the image is handed on.
    painter.end();
    setBackdrop(backdrop);
}

QString dbaseconnect::entry(const char* name, int index) const {
    // kNoIndex stands for a control that is alone under its name; the "EditField4" group needs an
    // index. A control that is not found reads as an empty text, just like an empty field.
    const Control* found =
        index == kNoIndex ? control(QString::fromLatin1(name)) : control(QString::fromLatin1(name), index);
    return found != nullptr ? found->text() : QString();
}

void dbaseconnect::PopupMenu1_Open() {
    auto* menu = control<PopupMenu>(u"PopupMenu1");
    // PushButton1_Action hands the list index to backEndChoice(), so the rows have to go in
    // unsorted and with none left out.
    for (const ui::BackEndChoice& row : ui::backEndChoices()) menu->addRow(row.caption);
    // Comes last, because the saved row has to be in the menu before it can be selected.
    menu->setListIndex(ui::savedBackEndRow());
}

void dbaseconnect::PopupMenu1_Change() {
    // Here the row is found by the text the menu shows. A text that is no row's caption leaves the
    // fields as they were.
    const ui::BackEndChoice* row = rowCaptioned(control<PopupMenu>(u"PopupMenu1")->text());
    if (row == nullptr) return;
    // Switches a field and its label as a pair. A hidden field is given its text too, which is
    // empty in the calls below, so a password typed for a server does not linger when the type
    // changes. A hidden label keeps its old caption.
    const auto show = [this](const char* fieldName, const char* labelName, bool visible, const QString& text,
                             const QString& caption) {
        control(QString::fromLatin1(fieldName))->setText(text);
        control(QString::fromLatin1(fieldName))->setVisible(visible);
        if (visible) control(QString::fromLatin1(labelName))->setText(caption);
        control(QString::fromLatin1(labelName))->setVisible(visible);
    };
    switch (row->view) {
        case ui::BackEndView::NamesOnly:
            show("EditField1", "StaticText3", false, QString(), QString());
            show("EditField3", "StaticText6", false, QString(), QString());
            show("EditField2", "StaticText5", false, QString(), QString());
            break;
        case ui::BackEndView::Server:
            // The host is offered again from its global, while the user name and password start
            // empty at each change of type.
            show("EditField1", "StaticText3", true, datastore::host, QStringLiteral("Host"));
            show("EditField3", "StaticText6", true, QString(), QStringLiteral("User Name"));
            show("EditField2", "StaticText5", true, QString(), QStringLiteral("Password"));
            break;
        case ui::BackEndView::Odbc:
            // EditField1 does double duty: in this view it holds the DSN, filled from host4 and
            // not from host.
            show("EditField1", "StaticText3", true, datastore::host4, QStringLiteral("Data DSN"));
            show("EditField3", "StaticText6", false, QString(), QString());
            show("EditField2", "StaticText5", false, QString(), QString());
            break;
    }
    // The order has to match the indices of "EditField4". The fields are refilled at each change
    // of type, so names that were typed but not yet taken by Connect give way to those in the
    // globals.
    const QString* names[] = {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase, &init::dispbase};
    for (int index = 0; index < 5; ++index) control(u"EditField4", index)->setText(*names[index]);
    const QString* titles[] = {&init::data1title, &init::data2title, &init::data3title};
    // Only the first three labels follow the record titles: a first title of "book" makes label 0
    // read "Book Database". The log and dispatch labels keep their texts from controlRows().
    for (int index = 0; index < 3; ++index) {
        control(u"StaticText8", index)->setText(titleCase(*titles[index]) + QStringLiteral(" Database"));
    }
}

// In the server view Return walks from the host to the user name, then to the password, and from
// there to Connect. Each of the three handlers answers true for a key it has dealt with and false
// for the others.
bool dbaseconnect::EditField1_KeyDown(const QString& key) {
    if (!isReturn(key)) return false;
    control(u"EditField3")->setFocus();
    return true;
}

bool dbaseconnect::EditField3_KeyDown(const QString& key) {
    if (!isReturn(key)) return false;
    control(u"EditField2")->setFocus();
    return true;
}

bool dbaseconnect::EditField2_KeyDown(const QString& key) {
    if (!isReturn(key)) return false;
    // Goes through the button itself and does not call PushButton1_Action directly.
    control<Button>(u"PushButton1")->push();
    return true;
}

// Takes the names from the fields into the globals and answers whether the four required ones are
// there. Each global is written before it is tested, so a refusal leaves them partly changed: with
// the user name field empty, itemsbase is new, userbase is empty, and logbase and locbase still
// hold their old values.
bool dbaseconnect::takeDatabaseNames() {
    struct Required {
        QString* global;
        int field;
        QString message;
    };
    // The rows stand in the order of the checks, with the log (field 3) before the location (field
    // 2), so the field number is stated and cannot be taken from the position.
    const Required required[] = {
        {&init::itemsbase, 0, QStringLiteral("Please enter an ") + init::data1title + QStringLiteral(" database name")},
        {&init::userbase, 1, QStringLiteral("Please enter a ") + init::data2title + QStringLiteral(" database name")},
        {&init::logbase, 3, QStringLiteral("Please enter a log database name")},
        {&init::locbase, 2, QStringLiteral("Please enter a ") + init::data3title + QStringLiteral(" database name")},
    };
    for (const Required& name : required) {
        *name.global = entry("EditField4", name.field).trimmed();
        if (name.global->isEmpty()) {
            responder().message(name.message);
            return false;
        }
    }
    // The dispatch name may be empty; it is taken only after the required names have passed.
    init::dispbase = entry("EditField4", 4).trimmed();
    return true;
}

void dbaseconnect::PushButton1_Action() {
    const ui::BackEndChoice* chosen = ui::backEndChoice(control<PopupMenu>(u"PopupMenu1")->listIndex());
    // With no valid row selected, nothing is stored and the dialog stays open.
    if (chosen == nullptr) return;
    const ui::BackEndChoice& row = *chosen;
    // These globals are set ahead of the checks, so they keep the entered values even when Connect
    // is refused further down.
    datastore::server = row.backend;
    datastore::host = entry("EditField1");
    datastore::host2 = entry("EditField5");
    datastore::host3 = entry("EditField6");
    datastore::host5 = entry("EditField7");
    // Emptied for each back end; of the branches below only the ODBC one fills it again, with the
    // DSN.
    datastore::databasename.clear();
    // Comes before the log-on, so that no server is contacted while a required name is missing.
    if (!takeDatabaseNames()) return;

    switch (row.view) {
        case ui::BackEndView::NamesOnly:
            break;
        case ui::BackEndView::Server: {
            // A host made of blanks alone counts as missing.
            if (entry("EditField1").trimmed().isEmpty()) {
                responder().message(QStringLiteral("A host address must be entered."));
                return;
            }
            // The user name and password are stored as typed here, blanks included, whereas the
            // ODBC branch trims them.
            datastore::dbusername = entry("EditField3");
            datastore::dbpassword = entry("EditField2");
            // A trial log-on to the server alone; the operator reads why one is refused.
            const databaseutils::OpenDatabase trial(
                row.backend == DatabaseBackend::MySql
                    ? databaseutils::openMYSQLDatabase(datastore::host, QString(), datastore::dbusername,
                                                       datastore::dbpassword)
                    : databaseutils::openAMServDatabase(datastore::host, QString(), datastore::dbusername,
                                                        datastore::dbpassword));
            // A refused log-on returns ahead of the saving, so neither settings nor credentials
            // are written and init::yes stays false.
            if (!trial) {
                platform::tell(trial.status());
                return;
            }
            break;
        }
        case ui::BackEndView::Odbc:
            // A row with the ODBC view has to carry a servertype, since it is dereferenced here.
            // This branch makes no trial connection; it only stores the entries.
            databaseutils::servertype = *row.servertype;
            datastore::host4 = entry("EditField1").trimmed();
            datastore::databasename = datastore::host4;
            datastore::dbusername = entry("EditField3").trimmed();
            datastore::dbpassword = entry("EditField2").trimmed();
            break;
    }
    datastore::showmessage(established(row));

    // A failure to save is reported but does not stop the connection: the values already stand in
    // the globals, so the dialog still completes.
    if (const Status saved = init::savedbaseprefs(); !saved) {
        responder().message(withCause(QStringLiteral("The connection settings could not be saved."), saved.reason()));
    }
    // The credentials are saved apart from the settings and only with the box ticked; a failure
    // here is likewise reported and passed over.
    if (control<CheckBox>(u"CheckBox1")->value()) {
        if (const Status remembered = init::savedbasecredentials(); !remembered) {
            responder().message(
                withCause(QStringLiteral("The user name and password could not be remembered."), remembered.reason()));
        }
    }
    // Reached only when none of the checks above has returned, so true means that the entries were
    // accepted, even if saving them failed.
    init::yes = true;
    databaseutils::busyMessage().close();
    close();
}

// The window has no close button, so the ways out are a completed Connect or this one, which ends
// the program with exit code 0.
void dbaseconnect::PushButton3_Action() { platform::quit(0); }

}  // namespace ambrel
