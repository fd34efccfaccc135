#pragma once

#include "platform/Result.h"

// The one check of the operator's right to change records, which every command that writes asks
// (New, Update, Delete, group delete, clone, pick lists, pictures, location arrows, money, the
// operator's internet lookups). A command calls checkEditRight() before it writes anything and
// stops when it answers false; a control that only offers writing (a field, a button's look) asks
// mayEdit(), which says nothing to the operator.
namespace ambrel::init {

// Whether the operator may change records: never at the reports (3) and read-only (5) user
// levels, nor while the "readonly" setting is on.
bool mayEdit();

// The same as an outcome for a command about to write: when the operator may not, the refusal
// "Your access level does not allow changes to the records".
platform::Status editRight();
// The same at the window edge: the refusal is shown, and the answer is false.
bool checkEditRight();

}  // namespace ambrel::init
