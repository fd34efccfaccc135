#pragma once

#include "core/Datastore.h"
#include "platform/Result.h"

#include <QString>

// The internet item lookup: one code asked of the lookup service, its details written into the
// item on screen or into the item's row, and its cover picture stored as the item's picture; the
// lookup of every new item; and the test of the connection to the service. The caller sets
// datastore::ifield (the code) and datastore::onscreen (where the result goes) first.
namespace ambrel::datastore {

// How one lookup ended.
enum class LookupOutcome {
    Found,         // details written (a reply that names no item counts as not found)
    NotFound,      // the service does not know the code, or names no item for it
    NoConnection,  // no answer, or no connection
    Refused,       // another lookup was still waiting, or the operator may not change records
};

// How one lookup ended, and what the operator is to read of it: the refusal, the missing
// connection (already shown when the client's own error handler told it), a code the service does
// not know, a row or a picture that could not be written.
struct LookupResult {
    LookupOutcome outcome = LookupOutcome::NoConnection;
    platform::Status status = platform::Status::success();
};

// The lookup service's address: the setting "lookupservice" (a host alone is reached over
// HTTP), or the program's own service while the setting is empty.
QString lookupService();

// The request's address: the service, "/ama.php?it=" with the code percent-encoded, and "&la="
// with "com" (usdollars) or "co.uk".
QString lookupAddress(const QString& code, bool usdollars);

// Looks up datastore::ifield. The two texts are not read (the code comes from ifield); batch 0
// tells of a code the service does not know, any other value lists it in datastore::unfounditems.
LookupResult ilookup(const QString& first, const QString& code, int batch);

// Kept beside the lookup as the empty text; the lookup does not use it.
inline QString ieget(const QString& /*address*/) { return {}; }

// The operator's lookup of a code for the item on screen (the item page, the Search menu): sets the
// lookup state and looks the code up, telling of a code the service does not know. Refused, like
// every command that writes, without the edit right: the found cover is stored at once.
LookupResult lookUpItemOnScreen(const QString& code);

// Takes a reply apart and writes the item's fields, on screen or into its row; -1 always.
int getnewfields(const QString& reply, int batch);

// Looks up every item that has only its code: neither in nor out, no description, an ID of 13, 12
// or 10 characters. Stops at the first lookup that finds no connection. Needs the edit right. The
// lookups' messages come back in order.
platform::Status ilookupallnew();

// Asks the service about a fixed book; the outcome tells whether the answer names it.
platform::Status checkinternetconnection();

// The lookups of one batch into the items table (the CSV import with batch flag 0, the handheld
// window with 1): when the connection is down the caller is asked once whether to go on without
// lookups (the desk asks the operator, a batch of its own answers by its rule), not once for every
// row.
class LookupBatch {
public:
    LookupBatch(int batchFlag, platform::Decide goOnWithoutLookups);
    // Looks the code up, unless lookups were given up. Declined when the caller chose to stop; the
    // lookup's messages come with the outcome.
    platform::Status lookup(const QString& code);
    bool lookupsGivenUp() const { return !lookupsOn_; }

private:
    int batchFlag_;
    platform::Decide goOnWithoutLookups_;
    bool lookupsOn_ = true;
};

}  // namespace ambrel::datastore
