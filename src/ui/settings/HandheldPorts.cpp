/*
 * Fills the port and reader type lists and carries a chosen port from its list into the
 * preferences dictionary. The two models share the list of ports but not the path: PopupMenu10
 * feeds the setting "tarrow", prefpop 5 the setting "quenby" and then the connect hook. portload
 * has to run before selectPort, which can only select a row that is already in the list.
 */
#include "ui/settings/HandheldPorts.h"

#include "core/Datastore.h"
#include "core/Init.h"
#include "platform/Text.h"
#include "platform/widgets/EditField.h"
#include "platform/widgets/PagePanel.h"
#include "platform/widgets/PopupMenu.h"
#include "prefs/SettingsHooks.h"
#include "ui/main/MainWindow.h"
#include "ui/settings/settings.h"

#include <QSerialPortInfo>

namespace ambrel::ui::handheld {

namespace {

// Returned by reference, so the setter and serialPortNames work on the same static value; while it
// holds a list, even an empty one, the system is not asked.
std::optional<QStringList>& portsForTests() {
    static std::optional<QStringList> ports;
    return ports;
}

// Both the first row of each port list and the text that marks a value as no port, so the rows and
// the checks cannot drift apart.
const QString kNotConnected = QStringLiteral("Not Connected");

}  // namespace

QStringList serialPortNames() {
    if (portsForTests()) return *portsForTests();
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) names << port.portName();
    return names;
}

void setSerialPortNamesForTests(std::optional<QStringList> names) { portsForTests() = std::move(names); }

bool namesPort(const QString& value) {
    return !value.isEmpty() && !platform::sameText(value, kNotConnected) &&
           !platform::sameText(value, u"Bluetooth-Modem");
}

void portload(settings& window) {
    // The cut comes before the extra row: with 12 ports the first 10 are kept and each list ends
    // up with 11 rows.
    const QStringList ports = serialPortNames().mid(0, kMaxPorts);
    // Leaving before the lists are cleared is what keeps their old rows when no port is found.
    if (ports.isEmpty()) return;
    for (platform::PopupMenu* list : {&window.PopupMenu10(), &window.prefpop(5)}) {
        list->deleteAllRows();
        list->addRow(kNotConnected);
    }
    for (const QString& port : ports) {
        window.PopupMenu10().addRow(port);
        window.prefpop(5).addRow(port);
    }
}

void fillReaderTypes(settings& window) {
    for (const char16_t* type : {u"Quenby III", u"Other Barcode Reader", u"Quenby I"}) {
        window.PopupMenu12().addRow(QString::fromUtf16(type));
    }
}

// Only "Quenby I" turns to sub-page 1, where the serial port list stands; the other types, "Quenby
// III" included, turn to sub-page 0.
void readerTypeChanged(settings& window) {
    const bool needsPort = platform::sameText(window.PopupMenu12().text(), u"Quenby I");
    window.subPanel(u"PagePanel2").setValue(needsPort ? 1 : 0);
}

void firstModelPortChosen(settings& window) {
    const QString port = window.PopupMenu10().text();
    init::prefsdictionary.setValue(QStringLiteral("tarrow"), port);
    window.mainprefs(10).setText(port);
}

void selectPort(settings& window, const QString& port) {
    if (!namesPort(port)) return;
    platform::PopupMenu& ports = window.prefpop(5);
    for (int row = 0; row < ports.rowCount(); ++row) {
        if (platform::sameText(ports.row(row), port)) {
            MainWindow::instance().setpopup(ports, port);
            return;
        }
    }
}

void portChosen(settings& window) {
    if (datastore::startingup) return;
    const QString port = window.prefpop(5).text();
    if (port.isEmpty() || platform::sameText(port, kNotConnected)) return;
    // Stored before the hook runs: the hook takes no argument, so the port must already be in the
    // dictionary by then. With no hook set, the port is stored and nothing connects.
    init::prefsdictionary.setValue(QStringLiteral("quenby"), port);
    if (const auto& connect = init::settingsHooks().downloadquenby) connect();
}

}  // namespace ambrel::ui::handheld
