#include "data/booking/MainWindowFields.h"

#include "data/booking/FieldValues.h"

namespace ambrel::datastore {

namespace {

MainWindowFields*& installed() {
    static MainWindowFields* fields = nullptr;
    return fields;
}

}  // namespace

MainWindowFields::~MainWindowFields() = default;

MainWindowFields& mainWindowFields() {
    static FieldValues inMemory;
    return installed() != nullptr ? *installed() : inMemory;
}

void setMainWindowFields(MainWindowFields* fields) { installed() = fields; }

}  // namespace ambrel::datastore
