/*
 * Keeps the pointer to the installed RecordScreen without owning it; no fallback type is named, so
 * callers check recordScreen() for nullptr.
 */
#include "data/records/RecordScreen.h"

#include "platform/Installed.h"

namespace ambrel::datastore {

namespace {
using InstalledRecordScreen = platform::Installed<RecordScreen>;
}  // namespace

RecordScreen::~RecordScreen() = default;

RecordScreen* recordScreen() { return InstalledRecordScreen::installed(); }

void setRecordScreen(RecordScreen* screen) { InstalledRecordScreen::set(screen); }

}  // namespace ambrel::datastore
