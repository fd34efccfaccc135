#pragma once

#include "data/BackendTest.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ambrel::testing {

// The item details on one real back end: every database made as a first set-up makes it.
class DetailsTest : public BackendTest {
protected:
    void SetUp() override;

    // Runs a statement on a database by its name global, and the first column of a query's rows.
    void exec(const QString& database, const QString& statement, const QVariantList& values = {});
    QStringList column(const QString& database, const QString& statement, const QVariantList& values = {});
};

}  // namespace ambrel::testing
