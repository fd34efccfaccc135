#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ambrel::ui {
class settings;
}

// The handheld reader settings: the reader type on the Mobile Settings page, the serial port of
// the reader type that needs one, and the port of the first handheld model, which the window
// carries but never shows.
namespace ambrel::ui::handheld {

inline constexpr int kMaxPorts = 10;

// The machine's serial ports by name, in the system's order.
QStringList serialPortNames();
// Tests give the machine the ports they need; nullopt gives back the system's.
void setSerialPortNamesForTests(std::optional<QStringList> names);

// Whether a stored port value names a port: not empty, "Not Connected" or "Bluetooth-Modem".
bool namesPort(const QString& value);

// portload: with at least one serial port, both port lists become "Not Connected" and the first
// ten ports; without one they stay as they are.
void portload(settings& window);
// The reader types, and the port sub-page that follows the chosen type.
void fillReaderTypes(settings& window);
void readerTypeChanged(settings& window);
// The first model's port list: the chosen port into the setting "tarrow" and its carrier field.
void firstModelPortChosen(settings& window);
// The stored port of the second model selected in its list, through the main window's setpopup
// (whose selection with the loading flag clear connects the reader). A value that names no port,
// or a port that is not there now, selects nothing and stays stored as it is.
void selectPort(settings& window, const QString& port);
// The second model's port list (prefpop 5): outside loading, a chosen port is stored at once
// and the reader on it connected.
void portChosen(settings& window);

}  // namespace ambrel::ui::handheld
