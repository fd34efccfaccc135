#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ambrel::app::test {

// The embedded databases of the default names made in the application folder, with their tables.
void makeEmbeddedDatabases();
// Runs a statement on a database of that name, values bound; fails the test on an error.
void execute(const QString& database, const QString& statement, const QVariantList& values = {});
// The rows of a query on a database of that name, each row's columns joined by " | ".
QStringList rowsOf(const QString& database, const QString& statement, const QVariantList& values = {});

}  // namespace ambrel::app::test
