#pragma once

#include "core/Databaseutils.h"
#include "data/BusyMessage.h"
#include "data/Connections.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace ambrel::testing {

// The busy window as a log of what was asked of it.
class RecordingBusy final : public databaseutils::BusyMessage {
public:
    RecordingBusy() { databaseutils::setBusyMessage(this); }
    ~RecordingBusy() override { databaseutils::setBusyMessage(nullptr); }
    void show(const QString& text) override { log.append(QStringLiteral("show ") + text); }
    void setText(const QString& text) override { log.append(QStringLiteral("text ") + text); }
    void close() override { log.append(QStringLiteral("close")); }
    void showBriefly(const QString& text) override { log.append(QStringLiteral("briefly ") + text); }
    QStringList log;
};

// Where an installation keeps its databases: the connection settings in force.
struct Installation {
    platform::DatabaseBackend server = platform::DatabaseBackend::Embedded;
    databaseutils::OdbcDialect servertype = databaseutils::OdbcDialect::SqlServer;
    QString datalocation;
    QString host;
    QString host4;
    QString user;
    QString password;

    static Installation current();
    void apply() const;
};

// Creates the four databases and their tables on the back end in force.
void setUpDatabases();
// The same as embedded files in a folder of their own (made when missing).
void setUpEmbeddedDatabases(const QString& folder);
// Runs a statement on a database of the back end in force; values are bound.
void execute(const QString& database, const QString& statement, const QVariantList& values = {});
// Numbered items from `first` to `last`, of `digits` digits each, as an import of numbered items
// leaves them, in one statement on the back end in force.
void numberedItems(int first, int last, int digits = 6);
// Every row of a table, each as "column=value" texts in column-name order (pictures as
// hexadecimal, numbers in their shortest form), sorted; so that two back ends compare.
QStringList tableRows(const QString& database, const QString& table);
// The values of one column of a table, sorted.
QStringList columnValues(const QString& database, const QString& table, const QString& column);

// A small PNG picture, and bytes of every value from 0 to 255.
QByteArray samplePng();
QByteArray everyByte();

// Stands in for the barcode engine's EAN-13 text: the bars, then the thirteen digits with ";"
// between them, as its last line.
QString fakeMakecode(const QString& symbology, const QString& code, double, double, double, int, int);

}  // namespace ambrel::testing
