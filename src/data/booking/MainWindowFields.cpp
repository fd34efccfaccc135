/*
 * Gives access to the main window fields in force through one Installed holder, so that the getter
 * and the setter share it.
 */
#include "data/booking/MainWindowFields.h"

#include "data/booking/FieldValues.h"
#include "data/booking/Installed.h"

namespace ambrel::datastore {

namespace {

using Fields = Installed<MainWindowFields, FieldValues>;

}  // namespace

MainWindowFields::~MainWindowFields() = default;

MainWindowFields& mainWindowFields() { return Fields::get(); }

void setMainWindowFields(MainWindowFields* fields) { Fields::set(fields); }

}  // namespace ambrel::datastore
