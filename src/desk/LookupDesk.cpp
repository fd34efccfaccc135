/*
 * Hands each lookup call to datastore and, once it returns, tells the operator its status.
 */
#include "desk/LookupDesk.h"

#include "desk/Asking.h"
#include "details/ReducedPictureCopy.h"
#include "platform/Responder.h"

namespace ambrel::desk {

namespace {

// Splits the result: the status goes to the operator, and the outcome goes back to the caller
// whatever that status was, so the caller need not tell it again.
datastore::LookupOutcome told(const datastore::LookupResult& result) {
    platform::tell(result.status);
    return result.outcome;
}

}  // namespace

datastore::LookupOutcome lookUpItemOnScreen(const QString& code) { return told(datastore::lookUpItemOnScreen(code)); }

void ilookupallnew() { platform::tell(datastore::ilookupallnew()); }

void checkinternetconnection() { platform::tell(datastore::checkinternetconnection()); }

void resizepictures(int startRecord) { platform::tell(datastore::resizepictures(startRecord)); }

}  // namespace ambrel::desk
