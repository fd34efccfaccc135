#pragma once

#include "support/RecordingBusyWindow.h"
#include "ui/main/MainWindowFixture.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace ambrel::ui {

// The main window with the item details installed, over embedded databases made as a first
// set-up makes them, and a busy window that records what it shows.
class DetailsWindowTest : public MainWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const QString& database, const QString& statement, const QVariantList& values = {});
    // The first column of a query's rows.
    QStringList column(const QString& database, const QString& statement, const QVariantList& values = {});

    testing::RecordingBusyWindow busy_;
};

}  // namespace ambrel::ui
