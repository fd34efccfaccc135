/*
 * Answers the reader window's batch and stock commands as long as no real implementation is set.
 * Callers go through readerBatch(), which gives the object last passed to setReaderBatch() or else
 * a plain ReaderBatch. In the plain one each command names itself in a message and does nothing
 * more.
 */
#include "ui/handheld/ReaderBatch.h"

#include "platform/Installed.h"
#include "platform/NotAvailable.h"
#include "platform/Responder.h"

namespace ambrel::ui {

namespace {

void notThere(const char16_t* what) { platform::notAvailable(QString::fromUtf16(what)); }

// The base itself is the stand-in: each of its commands says it is not there.
using InstalledReaderBatch = platform::Installed<ReaderBatch, ReaderBatch>;

}  // namespace

ReaderBatch::~ReaderBatch() = default;

// The three bool commands return false here, so that no completion message follows work that was
// not done.
bool ReaderBatch::batchbooking(mobilewindow&, int) {
    notThere(u"Batch booking");
    return false;
}

bool ReaderBatch::timedbatchprocess(mobilewindow&, int) {
    notThere(u"Time-stamped batch processing");
    return false;
}

bool ReaderBatch::itemautoimport(mobilewindow&, int) {
    notThere(u"Batch item import");
    return false;
}

void ReaderBatch::missingcomps(mobilewindow&) { notThere(u"The item lookup of the scans"); }

void ReaderBatch::batchinout(mobilewindow&) { notThere(u"Batch sales"); }

void ReaderBatch::updatecounts(const QString&) { notThere(u"Adding stock counts"); }

void ReaderBatch::removecounts(const QString&) { notThere(u"Removing stock counts"); }

void ReaderBatch::checkcomponents(const QString&) { notThere(u"The component check"); }

void ReaderBatch::checkcomponents2(const QString&) { notThere(u"The missing stock check"); }

ReaderBatch& readerBatch() { return InstalledReaderBatch::get(); }

// The pointer is kept without ownership, so the object must outlive its use.
void setReaderBatch(ReaderBatch* batch) { InstalledReaderBatch::set(batch); }

}  // namespace ambrel::ui
