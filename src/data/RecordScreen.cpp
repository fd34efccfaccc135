#include "data/RecordScreen.h"

namespace ambrel::datastore {

namespace {

RecordScreen*& installed() {
    static RecordScreen* screen = nullptr;
    return screen;
}

}  // namespace

RecordScreen::~RecordScreen() = default;

RecordScreen* recordScreen() { return installed(); }

void setRecordScreen(RecordScreen* screen) { installed() = screen; }

}  // namespace ambrel::datastore
