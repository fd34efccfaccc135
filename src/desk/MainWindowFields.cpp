#include "desk/MainWindowFields.h"

#include "desk/FieldValues.h"
#include "desk/Installed.h"

namespace ambrel::desk {

namespace {

using Fields = Installed<MainWindowFields, FieldValues>;

}  // namespace

MainWindowFields::~MainWindowFields() = default;

MainWindowFields& mainWindowFields() { return Fields::get(); }

void setMainWindowFields(MainWindowFields* fields) { Fields::set(fields); }

}  // namespace ambrel::desk
