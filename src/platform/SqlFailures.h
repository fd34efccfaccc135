#pragma once

#include "platform/Database.h"

#include <QString>

class QVariant;

namespace ambrel::platform {

// A back end's failure as its driver reports it: the back end's own number (0: none), the SQLSTATE
// where the driver keeps one (ODBC's diagnostic records; in the form of ODBC 3 or 2, as the driver
// manager was asked for) and the back end's words.
struct SqlFailure {
    int code = 0;
    QString state;
    QString message;
};

// What the failure means. A SQLSTATE tells the same on every back end that gives one: class 08 a
// connection that went away, 40001 and 40P01 a deadlock or serialisation failure, HYT00 a lock
// time-out; the back end's own numbers (and, where ODBC gives only the general HY000, its words)
// tell the rest.
DatabaseErrorKind classifySqlFailure(DatabaseBackend backend, const SqlFailure& failure);

// The SQLSTATE of the failure on a handle of Qt's ODBC driver (a result's QSqlResult::handle() for
// a statement, the driver's QSqlDriver::handle() for the connection's own operations: open,
// transactions): its first diagnostic record that is no warning. Empty where the handle holds none.
enum class OdbcHandle { Statement, Connection };
QString odbcState(const QVariant& handle, OdbcHandle kind);

}  // namespace ambrel::platform
