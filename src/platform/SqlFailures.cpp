#include "platform/SqlFailures.h"

#include <QVariant>

#include <sql.h>

#include <array>

namespace ambrel::platform {

namespace {

// SQLite's result codes for a file that another connection holds: SQLITE_BUSY and SQLITE_LOCKED,
// also in their extended forms (the low byte is the primary code).
bool isSqliteBusy(int code) {
    const int primary = code & 0xff;
    return primary == 5 || primary == 6;
}

// ODBC 2's names of the states that ODBC 3 calls HYxxx begin with S1.
bool isState(const QString& state, QLatin1StringView odbc3) {
    if (state.compare(odbc3, Qt::CaseInsensitive) == 0) return true;
    return odbc3.startsWith(QLatin1StringView("HY")) && state.size() == 5 &&
           state.startsWith(QLatin1StringView("S1"), Qt::CaseInsensitive) &&
           state.mid(2).compare(odbc3.sliced(2), Qt::CaseInsensitive) == 0;
}

// A lock that another connection holds, or a wait for one that the back end gave up: SQLSTATE 40001
// (a serialisation failure or deadlock victim), 40P01 (a deadlock detected) and HYT00 (a time-out,
// SQL Server's lock_timeout among them); MySQL's ER_LOCK_WAIT_TIMEOUT (1205) and ER_LOCK_DEADLOCK
// (1213); on ODBC the data source's own numbers (MariaDB's as above, SQL Server's 1222 lock time-out
// and 1205 deadlock victim) and the driver's words where its state is the general HY000.
bool isLockLost(DatabaseBackend backend, const SqlFailure& failure) {
    if (isState(failure.state, QLatin1StringView("40001")) || isState(failure.state, QLatin1StringView("40P01")) ||
        isState(failure.state, QLatin1StringView("HYT00"))) {
        return true;
    }
    const int code = failure.code;
    switch (backend) {
        case DatabaseBackend::Embedded:
            return isSqliteBusy(code);
        case DatabaseBackend::MySql:
            return code == 1205 || code == 1213;
        case DatabaseBackend::Odbc:
            return code == 1205 || code == 1213 || code == 1222 ||
                   failure.message.contains(u"Lock wait timeout exceeded", Qt::CaseInsensitive) ||
                   failure.message.contains(u"Deadlock found", Qt::CaseInsensitive);
        case DatabaseBackend::Server:
            break;
    }
    return false;
}

// The connection went away during the operation: SQLSTATE class 08 (connection exception: 08S01
// communication link failure, ...); MySQL's CR_SERVER_GONE_ERROR (2006), CR_SERVER_LOST (2013) and
// CR_SERVER_LOST_EXTENDED (2055), also as the number of a MariaDB data source on ODBC.
bool isConnectionLost(DatabaseBackend backend, const SqlFailure& failure) {
    if (failure.state.startsWith(QLatin1StringView("08"))) return true;
    const int code = failure.code;
    switch (backend) {
        case DatabaseBackend::MySql:
        case DatabaseBackend::Odbc:
            return code == 2006 || code == 2013 || code == 2055;
        case DatabaseBackend::Embedded:
        case DatabaseBackend::Server:
            break;
    }
    return false;
}

// A row refused because its key is taken: SQLite's SQLITE_CONSTRAINT (19) and its primary-key and
// unique forms (1555, 2067); MySQL's ER_DUP_ENTRY (1062) and ER_DUP_ENTRY_WITH_KEY_NAME (1586); on
// ODBC the data source's own number (MariaDB's as above, SQL Server's 2627 and 2601) or SQLSTATE
// 23505 (a unique violation). The state 23000 is any integrity violation (a NULL where none may
// go, too), so it tells nothing of a key by itself.
bool isDuplicateKey(DatabaseBackend backend, const SqlFailure& failure) {
    const int code = failure.code;
    switch (backend) {
        case DatabaseBackend::Embedded:
            return code == 19 || code == 1555 || code == 2067;
        case DatabaseBackend::MySql:
            return code == 1062 || code == 1586;
        case DatabaseBackend::Odbc:
            return code == 1062 || code == 1586 || code == 2627 || code == 2601 ||
                   isState(failure.state, QLatin1StringView("23505"));
        case DatabaseBackend::Server:
            break;
    }
    return false;
}

}  // namespace

DatabaseErrorKind classifySqlFailure(DatabaseBackend backend, const SqlFailure& failure) {
    return {.busy = isLockLost(backend, failure),
            .duplicateKey = isDuplicateKey(backend, failure),
            .connectionLost = isConnectionLost(backend, failure)};
}

QString odbcState(const QVariant& handle, OdbcHandle kind) {
    // Qt's ODBC driver hands its SQLHANDLE over as a void*.
    if (!handle.isValid() || handle.metaType() != QMetaType::fromType<void*>()) return {};
    const SQLHANDLE odbc = *static_cast<void* const*>(handle.constData());
    if (odbc == nullptr) return {};
    const SQLSMALLINT type = kind == OdbcHandle::Statement ? SQL_HANDLE_STMT : SQL_HANDLE_DBC;
    // The records stay on the handle until its next call: reading them changes nothing.
    for (SQLSMALLINT record = 1;; ++record) {
        std::array<SQLCHAR, 6> state{};
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        const SQLRETURN read = SQLGetDiagRec(type, odbc, record, state.data(), &native, nullptr, 0, &length);
        if (read != SQL_SUCCESS && read != SQL_SUCCESS_WITH_INFO) return {};
        const QString text = QString::fromLatin1(reinterpret_cast<const char*>(state.data()));
        // Class 01 is a warning that comes with a success.
        if (!text.startsWith(QLatin1StringView("01"))) return text;
    }
}

}  // namespace ambrel::platform
