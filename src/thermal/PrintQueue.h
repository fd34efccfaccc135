#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringList>

// The system's print queues, through the CUPS tools: each run with its arguments one by one (no
// shell reads them) and LC_ALL=C (their texts are read).
namespace ambrel::thermal {

// Hands the file to the queue as raw bytes ("lpr -l -P queue file"). A queue that is not named,
// an lpr that cannot run or ends with an exit code other than 0 is a failure, with the code and
// what lpr wrote to its standard error.
platform::Status sendToQueue(const QString& file, const QString& queue);

// The queues that "lpstat -v" lists, in its order. A print system without queues gives none; an
// lpstat that cannot run or fails otherwise is a failure with its words.
platform::Result<QStringList> printQueues();

// The queue names of an "lpstat -v" listing ("device for NAME: URI" a line, lines ended by LF,
// CR or CR LF, the last one with or without its line end); other lines are not queues.
QStringList queuesOfListing(const QString& listing);

}  // namespace ambrel::thermal
