#pragma once

#include "core/Databaseutils.h"
#include "platform/Database.h"

#include <QString>

#include <optional>
#include <vector>

// The back ends as the operator chooses them, in the order of the connection dialog's and the
// settings window's pop-up menus.
namespace ambrel::ui {

// What a window shows of the log-on fields for a back end.
enum class BackEndView { NamesOnly, Server, Odbc };

struct BackEndChoice {
    QString caption;
    platform::DatabaseBackend backend = platform::DatabaseBackend::Embedded;
    std::optional<databaseutils::OdbcDialect> servertype;  // the ODBC dialect it sets; the others leave it
    BackEndView view = BackEndView::NamesOnly;
    QString connection;  // in "Connection to <connection> established now …"
};

const std::vector<BackEndChoice>& backEndChoices();
// The choice of a row; nullptr for a row that is none.
const BackEndChoice* backEndChoice(int row);
// The row of the saved connection settings: the back end and, on ODBC, its dialect (any code but
// SQL Server's is a generic source); -1 for a number that is no back end.
int savedBackEndRow();

}  // namespace ambrel::ui
