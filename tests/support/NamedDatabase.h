#pragma once

#include "data/Connections.h"
#include "data/Gateway.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariantList>

// Statements on one of the program's databases, named by its name global (init::itemsbase, ...).
namespace ambrel::testing {

inline void execOn(const QString& database, const QString& statement, const QVariantList& values = {}) {
    databaseutils::OpenDatabase db(database);
    ASSERT_TRUE(db);
    EXPECT_TRUE(databaseutils::datasqlexecute(*db, statement, values).ok()) << statement.toStdString();
    db.close();
}

// The first column of a query's rows.
inline QStringList firstColumnOf(const QString& database, const QString& statement, const QVariantList& values = {}) {
    QStringList found;
    databaseutils::OpenDatabase db(database);
    if (!db) return found;
    if (auto rows = databaseutils::datasqlselect(*db, statement, values)) {
        for (; !rows->eof(); rows->moveNext()) found << rows->value(1).toString();
    }
    db.close();
    return found;
}

}  // namespace ambrel::testing
