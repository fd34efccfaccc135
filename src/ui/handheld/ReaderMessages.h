#pragma once

#include "handheld/QuenbyReader.h"
#include "handheld/TarrowReader.h"

#include <QString>

// What the operator reads of the readers' outcomes: the system's own texts, the cause on a line of
// its own. An empty text tells nothing.
namespace ambrel::ui::readermessages {

QString busy();
QString cannotOpen(const QString& cause);
QString notSent(const QString& cause);
QString notTyped(const QString& cause);
QString tarrowNotConnected();
QString tarrowResetting();
QString quenbyConnection(const ambrel::handheld::QuenbyReader::Connection& connection);
QString quenbyRun(const ambrel::handheld::QuenbyReader::Run& run);
QString quenbyDownload(const ambrel::handheld::QuenbyReader::Download& outcome);
QString tarrowDownload(const ambrel::handheld::TarrowReader::Download& outcome);

}  // namespace ambrel::ui::readermessages
