#pragma once

#include <QString>

namespace ambrel::databaseutils {

// What an open on the database server hands back: the log-on values it was given. Nothing is
// opened on it; requests use only the database name, and the one shared socket carries them.
struct ServerHandle {
    QString host;
    QString databaseName;
    QString userName;
    QString password;
};

}  // namespace ambrel::databaseutils
