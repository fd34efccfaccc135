/*
 * Hands out the installed window's fields, or a FieldValues in memory while none are installed.
 */
#include "desk/MainWindowFields.h"

#include "desk/FieldValues.h"
#include "platform/Installed.h"

namespace ambrel::desk {

namespace {

using InstalledMainWindowFields = platform::Installed<MainWindowFields, FieldValues>;

}  // namespace

MainWindowFields::~MainWindowFields() = default;

MainWindowFields& mainWindowFields() { return InstalledMainWindowFields::get(); }

// A reference taken from mainWindowFields() before this call still names the earlier fields, so
// fetch it anew after a change.
void setMainWindowFields(MainWindowFields* fields) { InstalledMainWindowFields::set(fields); }

}  // namespace ambrel::desk
