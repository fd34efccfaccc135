#pragma once

#include <QStringList>

// State of the thermal printer module that the application fills at start: the machine's serial
// ports, among which the thermal printer settings find their saved port by name.
namespace ambrel::thermalprinter {

struct Globals {
    // Every serial port the system reports, by name, in the system's order.
    QStringList sers;
    int sern = 0;  // how many there are
};

inline Globals globals;

inline QStringList& sers = globals.sers;
inline int& sern = globals.sern;

}  // namespace ambrel::thermalprinter
