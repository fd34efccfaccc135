/*
 * Keeps one fixed table of the back ends an operator may pick and translates between a menu row
 * and the connection settings. A row number is a position in that table, so a new entry in the
 * middle shifts the ones after it. backEndChoice() goes from row to entry; savedBackEndRow()
 * searches the same table for the entry that fits the global settings.
 */
#include "ui/common/BackEndChoices.h"

#include "core/Datastore.h"

namespace ambrel::ui {

using databaseutils::OdbcDialect;
using platform::DatabaseBackend;

const std::vector<BackEndChoice>& backEndChoices() {
    static const std::vector<BackEndChoice> rows = {
        {.caption = QStringLiteral("Ambrel"),
         .backend = DatabaseBackend::Embedded,
         .view = BackEndView::NamesOnly,
         .connection = QStringLiteral("Ambrel Databases")},
        {.caption = QStringLiteral("mySQL"),
         .backend = DatabaseBackend::MySql,
         .view = BackEndView::Server,
         .connection = QStringLiteral("MySQL server")},
        {.caption = QStringLiteral("ODBC"),
         .backend = DatabaseBackend::Odbc,
         .servertype = OdbcDialect::Generic,
         .view = BackEndView::Odbc,
         .connection = QStringLiteral("ODBC server")},
        {.caption = QStringLiteral("Ambrel Pro Server"),
         .backend = DatabaseBackend::Server,
         .view = BackEndView::Server,
         .connection = QStringLiteral("Ambrel server")},
        {.caption = QStringLiteral("ODBC SQL Server"),
         .backend = DatabaseBackend::Odbc,
         .servertype = OdbcDialect::SqlServer,
         .view = BackEndView::Odbc,
         .connection = QStringLiteral("ODBC server")},
    };
    return rows;
}

const BackEndChoice* backEndChoice(int row) {
    const auto& rows = backEndChoices();
    // The pointer leads into the static table: it stays valid while the program runs and is not
    // the caller's to delete.
    return row >= 0 && row < int(rows.size()) ? &rows.at(static_cast<std::size_t>(row)) : nullptr;
}

int savedBackEndRow() {
    const bool sqlServer = databaseutils::servertype == OdbcDialect::SqlServer;
    const auto& rows = backEndChoices();
    for (int index = 0; index < int(rows.size()); ++index) {
        const BackEndChoice& row = rows.at(static_cast<std::size_t>(index));
        if (row.backend != datastore::server) continue;
        // Two rows share the Odbc back end, so the dialect decides between them: with SqlServer
        // saved, row 2 (Generic) is passed over and row 4 returned; with another dialect row 2
        // matches. Rows without a servertype match on the back end alone.
        if (row.servertype && (*row.servertype == OdbcDialect::SqlServer) != sqlServer) continue;
        return index;
    }
    return -1;
}

}  // namespace ambrel::ui
