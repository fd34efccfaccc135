#pragma once

#include <QtGlobal>

#include <optional>

// The process's allowance of open files (descriptors), which every socket, database and file of the
// program draws on.
namespace ambrel::net {

// Raises the soft limit to the hard limit, as servers do at start, so that the servers' connections
// and the program's own files fit where a desktop session starts programs with 1,024. The soft
// limit in force afterwards.
qint64 raiseOpenFilesLimit();
// The soft limit in force (a very large number when there is none).
qint64 openFilesLimit();
// The descriptors the process holds now: the limit when none is free to count them with, nothing
// when the system offers no list of them (no /proc).
std::optional<qint64> openFilesInUse();

}  // namespace ambrel::net
