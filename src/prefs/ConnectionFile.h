#pragma once

#include "platform/Result.h"

// The connection file "AMdbase.prf" (which back end, the server host, the database names, the
// folder of the embedded files, the ODBC dialect), whose existence marks a finished set-up, and
// the credentials file beside it.
namespace ambrel::init {

// Writes the connection file's fourteen lines from the globals, replacing the file atomically.
// Nothing is shown; the outcome is returned for callers that want it.
platform::Status savedbaseprefs();

// Reads the connection file into the globals, then the credentials file. A missing file gives the
// defaults and sets init::initialsetup to NotConfigured; one that cannot be read gives the defaults
// and the outcome tells the operator why.
platform::Status getdbaseprefs();

}  // namespace ambrel::init
