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
#include "ui/common/ProgramLogo.h"

#include <QPainter>

#include <optional>
#include <vector>

namespace ambrel {

namespace {

using namespace platform;

// What the dialog shows of the log-on fields for a back end.
enum class View { NamesOnly, Server, Odbc };

// The rows of the back-end pop-up, in their order.
struct BackEndRow {
    QString caption;
    int server = 0;
    std::optional<int> servertype;  // the ODBC dialect it sets; the others leave it as it is
    View view = View::NamesOnly;
    QString established;  // shown in the busy window once the connection is accepted
};

const std::vector<BackEndRow>& backEndRows() {
    static const std::vector<BackEndRow> rows = {
        {.caption = QStringLiteral("Ambrel"),
         .server = 0,
         .view = View::NamesOnly,
         .established = QStringLiteral("Connection to Ambrel Databases established now checking tables")},
        {.caption = QStringLiteral("mySQL"),
         .server = 1,
         .view = View::Server,
         .established = QStringLiteral("Connection to MySQL server established now checking tables")},
        {.caption = QStringLiteral("ODBC"),
         .server = 2,
         .servertype = 1,
         .view = View::Odbc,
         .established = QStringLiteral("Connection to ODBC server established now checking tables")},
        {.caption = QStringLiteral("Ambrel Pro Server"),
         .server = 3,
         .view = View::Server,
         .established = QStringLiteral("Connection to Ambrel server established now checking tables")},
        {.caption = QStringLiteral("ODBC SQL Server"),
         .server = 2,
         .servertype = 0,
         .view = View::Odbc,
         .established = QStringLiteral("Connection to ODBC server established now checking tables")},
    };
    return rows;
}

const BackEndRow* rowCaptioned(const QString& caption) {
    for (const BackEndRow& row : backEndRows()) {
        if (sameText(row.caption, caption)) return &row;
    }
    return nullptr;
}

const FontSpec kLabelFont{.family = "Arial", .size = 10, .bold = true};
const FontSpec kFieldFont{.family = "Arial", .size = 12};

std::vector<ControlSpec> controlRows() {
    using W = dbaseconnect;
    const auto label = [](std::string_view name, int index, std::string_view text, int left, int top, int width,
                          int height, bool visible = true) {
        return ControlSpec{.kind = kinds::StaticText,
                           .name = name,
                           .index = index,
                           .left = left,
                           .top = top,
                           .width = width,
                           .height = height,
                           .visible = visible,
                           .text = text,
                           .font = kLabelFont,
                           .align = Align::Right};
    };
    const auto field = [](std::string_view name, int index, int left, int top, bool visible = true) {
        return ControlSpec{.kind = kinds::EditField,
                           .name = name,
                           .index = index,
                           .left = left,
                           .top = top,
                           .width = 162,
                           .height = 22,
                           .visible = visible,
                           .font = kFieldFont};
    };
    ControlSpec host = field("EditField1", kNoIndex, 450, 101, false);
    host.events = {on<Event::KeyDown>(&W::EditField1_KeyDown)};
    ControlSpec user = field("EditField3", kNoIndex, 449, 129, false);
    user.events = {on<Event::KeyDown>(&W::EditField3_KeyDown)};
    ControlSpec password = field("EditField2", kNoIndex, 449, 157, false);
    password.settings = {{"Password", true}};
    password.events = {on<Event::KeyDown>(&W::EditField2_KeyDown)};

    return {
        {.kind = kinds::PopupMenu,
         .name = "PopupMenu1",
         .left = 448,
         .top = 68,
         .width = 162,
         .height = 20,
         .font = kLabelFont,
         .events = {on<Event::Open>(&W::PopupMenu1_Open), on<Event::Change>(&W::PopupMenu1_Change)}},
        label("StaticText2", kNoIndex, "Select database type", 277, 70, 162, 16),
        host,
        user,
        password,
        label("StaticText3", kNoIndex, "", 280, 105, 162, 16, false),
        {.kind = kinds::PushButton,
         .name = "PushButton1",
         .left = 527,
         .top = 508,
         .width = 80,
         .height = 20,
         .text = "Connect",
         .font = {.size = 12},
         .events = {on<Event::Action>(&W::PushButton1_Action)}},
        label("StaticText5", kNoIndex, "", 279, 158, 162, 15, false),
        {.kind = kinds::PushButton,
         .name = "PushButton3",
         .left = 429,
         .top = 508,
         .width = 80,
         .height = 20,
         .text = "Cancel",
         .font = {.size = 12},
         .events = {on<Event::Action>(&W::PushButton3_Action)}},
        label("StaticText6", kNoIndex, "", 279, 130, 162, 15, false),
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
        field("EditField4", 0, 449, 301),
        label("StaticText8", 0, "Items Database", 279, 302, 162, 15),
        field("EditField4", 1, 449, 330),
        label("StaticText8", 1, "User Database", 279, 331, 162, 15),
        field("EditField4", 2, 449, 358),
        label("StaticText8", 2, "Location Database", 279, 359, 162, 15),
        field("EditField4", 3, 449, 388),
        label("StaticText8", 3, "Log Database", 279, 389, 162, 15),
        field("EditField5", kNoIndex, 448, 187, false),
        field("EditField6", kNoIndex, 448, 213, false),
        field("EditField7", kNoIndex, 448, 242, false),
        field("EditField4", 4, 450, 417),
        label("StaticText8", 4, "Dispatch Database", 279, 420, 162, 15),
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
    init::yes = false;
    paintLogo();
}

void dbaseconnect::paintLogo() {
    // The product logo beside the fields, its top left corner at 30, 175.
    const QImage logo = ui::programLogo();
    if (logo.isNull()) return;
    QImage backdrop(contentSize(), QImage::Format_ARGB32_Premultiplied);
    backdrop.fill(Qt::transparent);
    QPainter painter(&backdrop);
    painter.drawImage(QPoint(30, 175), logo);
    painter.end();
    setBackdrop(backdrop);
}

QString dbaseconnect::entry(const char* name, int index) const {
    const Control* found =
        index == kNoIndex ? control(QString::fromLatin1(name)) : control(QString::fromLatin1(name), index);
    return found != nullptr ? found->text() : QString();
}

void dbaseconnect::PopupMenu1_Open() {
    auto* menu = control<PopupMenu>(u"PopupMenu1");
    for (const BackEndRow& row : backEndRows()) menu->addRow(row.caption);
    menu->setListIndex(datastore::server);
}

void dbaseconnect::PopupMenu1_Change() {
    const BackEndRow* row = rowCaptioned(control<PopupMenu>(u"PopupMenu1")->text());
    if (row == nullptr) return;
    const auto show = [this](const char* fieldName, const char* labelName, bool visible, const QString& text,
                             const QString& caption) {
        control(QString::fromLatin1(fieldName))->setText(text);
        control(QString::fromLatin1(fieldName))->setVisible(visible);
        if (visible) control(QString::fromLatin1(labelName))->setText(caption);
        control(QString::fromLatin1(labelName))->setVisible(visible);
    };
    switch (row->view) {
        case View::NamesOnly:
            show("EditField1", "StaticText3", false, QString(), QString());
            show("EditField3", "StaticText6", false, QString(), QString());
            show("EditField2", "StaticText5", false, QString(), QString());
            break;
        case View::Server:
            show("EditField1", "StaticText3", true, datastore::host, QStringLiteral("Host"));
            show("EditField3", "StaticText6", true, QString(), QStringLiteral("User Name"));
            show("EditField2", "StaticText5", true, QString(), QStringLiteral("Password"));
            break;
        case View::Odbc:
            show("EditField1", "StaticText3", true, datastore::host4, QStringLiteral("Data DSN"));
            show("EditField3", "StaticText6", false, QString(), QString());
            show("EditField2", "StaticText5", false, QString(), QString());
            break;
    }
    const QString* names[] = {&init::itemsbase, &init::userbase, &init::locbase, &init::logbase, &init::dispbase};
    for (int index = 0; index < 5; ++index) control(u"EditField4", index)->setText(*names[index]);
    const QString* titles[] = {&init::data1title, &init::data2title, &init::data3title};
    for (int index = 0; index < 3; ++index) {
        control(u"StaticText8", index)->setText(titleCase(*titles[index]) + QStringLiteral(" Database"));
    }
}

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
    control<Button>(u"PushButton1")->push();
    return true;
}

bool dbaseconnect::takeDatabaseNames() {
    struct Required {
        QString* global;
        int field;
        QString message;
    };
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
    init::dispbase = entry("EditField4", 4).trimmed();
    return true;
}

void dbaseconnect::PushButton1_Action() {
    const int chosen = control<PopupMenu>(u"PopupMenu1")->listIndex();
    datastore::server = chosen;
    datastore::host = entry("EditField1");
    datastore::host2 = entry("EditField5");
    datastore::host3 = entry("EditField6");
    datastore::host5 = entry("EditField7");
    datastore::databasename.clear();
    if (!takeDatabaseNames()) return;
    if (chosen < 0 || chosen >= int(backEndRows().size())) return;
    const BackEndRow& row = backEndRows().at(chosen);

    switch (row.view) {
        case View::NamesOnly:
            break;
        case View::Server: {
            if (entry("EditField1").trimmed().isEmpty()) {
                responder().message(QStringLiteral("A host address must be entered."));
                return;
            }
            datastore::dbusername = entry("EditField3");
            datastore::dbpassword = entry("EditField2");
            // A trial log-on to the server alone; the log-on routines show why one is refused.
            const databaseutils::Connection trial =
                row.server == 1 ? databaseutils::openMYSQLDatabase(datastore::host, QString(), datastore::dbusername,
                                                                   datastore::dbpassword)
                                : databaseutils::openAMServDatabase(datastore::host, QString(), datastore::dbusername,
                                                                    datastore::dbpassword);
            if (!trial) return;
            databaseutils::dbclose(trial);
            break;
        }
        case View::Odbc:
            datastore::server = row.server;
            databaseutils::servertype = *row.servertype;
            datastore::host4 = entry("EditField1").trimmed();
            datastore::databasename = datastore::host4;
            datastore::dbusername = entry("EditField3").trimmed();
            datastore::dbpassword = entry("EditField2").trimmed();
            break;
    }
    databaseutils::showBusyMessage(row.established);

    if (const Status saved = init::savedbaseprefs(); !saved) {
        responder().message(QStringLiteral("The connection settings could not be saved: ") + saved.reason());
    }
    if (control<CheckBox>(u"CheckBox1")->value()) {
        if (const Status remembered = init::savedbasecredentials(); !remembered) {
            responder().message(QStringLiteral("The user name and password could not be remembered: ") +
                                remembered.reason());
        }
    }
    init::yes = true;
    databaseutils::busyMessage().close();
    close();
}

void dbaseconnect::PushButton3_Action() { platform::quit(0); }

}  // namespace ambrel
