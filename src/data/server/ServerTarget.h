#pragma once

#include <QString>

namespace ambrel::databaseutils {

// Where a request goes: the server's host, and the database whose name leads the request.
struct ServerTarget {
    QString host;
    QString databaseName;
};

}  // namespace ambrel::databaseutils
